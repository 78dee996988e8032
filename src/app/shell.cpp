#include "app/shell.h"

#include "addition/form3.h"
#include "browser/homepagelauncher.h"
#include "multiplication/form1.h"
#include "subtraction/form2.h"
#include "times_table/form6.h"
#include "ui/assistive.h"
#include "ui/window.h"

#include <QCoreApplication>
#include <QPushButton>

Shell::Shell(Form5::Clock clock, QObject *parent)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_launcher(new HomepageLauncher(this))
{ }

Shell::~Shell() = default;

void Shell::start()
{
    show(Screen::Form3);
}

DrillScreen *Shell::create(Screen screen)
{
    switch (screen) {
    case Screen::Form2:
        return new Form2;
    case Screen::Form1:
        return new Form1;
    case Screen::Form6:
        return new Form6;
    case Screen::Form3:
        break;
    }
    // Loading the addition screen brings the timer up first, also when the child had hidden it
    // on another screen.
    showTimer();
    return new Form3;
}

void Shell::show(Screen screen)
{
    DrillScreen *next = create(screen);
    m_screen.reset(next);
    connect(next, &DrillScreen::moveRequested, this, &Shell::moveTo);
    // The timer never takes the focus, so a child who cannot see it hears its times from the
    // screen where "じかん" was pressed.
    connect(next, &DrillScreen::timerRequested, this, [this, next] {
        showTimer();
        announce(next, m_timer->spokenTimes());
    });
    connect(next, &DrillScreen::homepageRequested, this, &Shell::openHomepage);
    connect(next, &DrillScreen::endRequested, this, &Shell::end);
    new SheetPrinting(next, m_sheetDialogs);
    Window::centreOnScreen(next);
    Window::bringToFront(next);
    emit screenShown(next);
}

void Shell::moveTo(Screen target)
{
    discardScreen();
    show(target);
}

// The screen asking for the move is still in its click handler, so it is hidden now and
// deleted once that handler has returned. Clicks already on their way to it (the second half
// of a double click, a child faster than the machine) still reach it until then, so the shell
// stops listening to it first: a discarded screen can neither move, nor end, nor bring back
// the timer.
void Shell::discardScreen()
{
    if (!m_screen)
        return;
    disconnect(m_screen.get(), nullptr, this, nullptr);
    m_screen->hide();
    m_screen.reset();
}

void Shell::showTimer()
{
    if (!m_timer)
        m_timer = std::make_unique<Form5>(m_clock);
    // The timer takes no typing: it comes to the front, and the drill screen keeps the focus.
    Window::showInFront(m_timer.get());
}

void Shell::openHomepage()
{
    // The new window leaves the button uncovered, so a second press is always at hand.
    QRect button;
    if (m_screen) {
        if (const QWidget *pressed = m_screen->controls().button(QStringLiteral("Command9")))
            button = QRect(pressed->mapToGlobal(QPoint()), pressed->size());
    }
    m_launcher->open(HomepageLauncher::homepageAddress(), button);
}

void Shell::end()
{
    m_launcher->closeAll();
    discardScreen();
    if (m_timer) {
        m_timer->hide();
        m_timer.reset();
    }
    emit ended();
    QCoreApplication::quit();
}
