#include "timer/form5.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/netwmstate.h"
#include "ui/twips.h"
#include "ui/window.h"

namespace {

// clang-format off
constexpr Rgb background = rgb(255, 128, 128);

constexpr WindowSpec form5Window { "Form5", "じかんだよーん！", 2220, 2970, background };

constexpr Look caption(Rgb text) { return { .points = 9, .bold = true, .text = text, .background = background }; }
constexpr Look clock(Rgb text, Rgb back)
{
    return { .points = 15.75, .bold = true, .text = text, .background = back, .border = true,
             .align = Align::Center };
}

constexpr Control form5Controls[] = {
    { Control::Label,  "Label4",   240,  120, 1335, 255, "今のじかんだよ", caption(rgb(0, 255, 255)), Spoken::name("いまの じかんだよ") },
    { Control::Label,  "Label2",   120,  360, 1935, 375, "", clock(rgb(0, 255, 0), rgb(0, 0, 192)),
      Spoken::labelled("いまのじかん") },
    { Control::Label,  "Label5",   120,  840, 1815, 375, "べんきょうをはじめたじかんだよ", caption(rgb(255, 255, 0)) },
    { Control::Label,  "Label1",   120, 1200, 1935, 375, "", clock(rgb(0, 0, 255), rgb(192, 255, 192)),
      Spoken::labelled("はじめたじかん") },
    { Control::Label,  "Label6",   120, 1680, 1815, 375, "べんきょうをしているじかんだよ", caption(rgb(0, 0, 255)) },
    { Control::Label,  "Label3",   120, 2040, 1935, 375, "", clock(rgb(0, 255, 0), rgb(0, 0, 192)),
      Spoken::labelled("べんきょうしているじかん") },
    { Control::Button, "Command1", 120, 2520, 1815, 375, "じゃまだからけす！",
      { .points = 9, .bold = true, .background = rgb(192, 255, 192) } },
};

// clang-format on

constexpr char format[] = "H:mm:ss";

// Minutes are counted ふん or ぷん by their last digit, as a child says them: 5ふん, 10ぷん.
QString minutes(int count)
{
    const int last = count % 10;
    const bool soft = count == 0 || last == 2 || last == 5 || last == 7 || last == 9;
    return QString::number(count) + (soft ? QStringLiteral("ふん") : QStringLiteral("ぷん"));
}

QString spokenTimeOfDay(QTime time)
{
    const QString hour = QString::number(time.hour()) + QStringLiteral("じ");
    return time.minute() == 0 ? hour + QStringLiteral("ちょうど") : hour + minutes(time.minute());
}

QString spokenDuration(QTime length)
{
    if (length.hour() == 0)
        return minutes(length.minute());
    const QString hours = QString::number(length.hour()) + QStringLiteral("じかん");
    return length.minute() == 0 ? hours : hours + minutes(length.minute());
}

} // namespace

Form5::Form5(Clock clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(std::move(clock))
{
    setUpWindow(this, form5Window);
    // Nothing here takes typing; a click on the window must leave the keyboard focus in the
    // drill screen, and showing it must not take the focus away.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    Window::placeAtDesign(this, Twips::point(1755, 2145));
    // Shown without taking the focus, KWin flags it as wanting the user; the task bar would
    // keep it highlighted.
    NetWmState::refuse(this, NetWmState::DemandsAttention);
    // Its title, 「じかんだよーん！」, needs the room a minimise button would take.
    NetWmState::neverFocused(this);
    buildControls(this, m_controls, form5Controls);
    m_ticker.setObjectName(QStringLiteral("Timer1"));
    connect(&m_ticker, &QTimer::timeout, this, &Form5::tick);
    connect(
        m_controls.button(QStringLiteral("Command1")), &QPushButton::clicked, this, &QWidget::hide);
    m_start = m_controls.label(QStringLiteral("Label1"));
    m_now = m_controls.label(QStringLiteral("Label2"));
    m_studied = m_controls.label(QStringLiteral("Label3"));

    m_start->setText(timeText(m_clock()));
    // Until the first tick the current time is the start time and nothing has been studied.
    m_now->setText(m_start->text());
    m_studied->setText(timeText(QTime(0, 0)));
    m_ticker.start(1000);
}

QString Form5::timeText(QTime time)
{
    return time.toString(QLatin1String(format));
}

QString Form5::spokenTimes() const
{
    const auto shown = [](const QLabel *label) {
        return QTime::fromString(label->text(), QLatin1String(format));
    };
    return QStringLiteral("いまは ") + spokenTimeOfDay(shown(m_now))
        + QStringLiteral("。べんきょうを はじめたのは ") + spokenTimeOfDay(shown(m_start))
        + QStringLiteral("。べんきょうした じかんは ") + spokenDuration(shown(m_studied));
}

void Form5::tick()
{
    m_now->setText(timeText(m_clock()));
    const QTime start = QTime::fromString(m_start->text(), QLatin1String(format));
    const QTime current = QTime::fromString(m_now->text(), QLatin1String(format));
    int elapsed = start.secsTo(current);
    if (elapsed < 0)
        elapsed += 24 * 60 * 60; // studied past midnight
    m_studied->setText(timeText(QTime(0, 0).addSecs(elapsed)));
}

void Form5::showEvent(QShowEvent *event)
{
    m_focusKeeper = QApplication::activeWindow();
    QWidget::showEvent(event);
}

// Some platforms activate every window they show, whatever it asks for (Qt's offscreen one,
// some compositors); the keyboard then goes back to the window that had it, and the timer
// stays in front.
bool Form5::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        if (QWidget *keeper = m_focusKeeper.get();
            keeper && keeper != this && keeper->isVisible()) {
            keeper->activateWindow();
            raise();
        }
        m_focusKeeper = nullptr;
    } else if (event->type() == QEvent::Hide) {
        m_focusKeeper = nullptr;
    }
    return QWidget::event(event);
}

void Form5::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hide();
}

void Form5::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        Window::keepNormalState(this, Window::OnMinimise::Hide);
    QWidget::changeEvent(event);
}
