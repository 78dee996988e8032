/*
 * Gives drill screens their common behaviour: navigation clicks become signals for the shell,
 * answers show while a button is held, and results of grading are written and spoken. A subclass
 * builds its controls and then calls connectShared, which fills m_title and m_reveal. Both are
 * null until then, so title, setRevealEnabled and finishGrading, which dereference them, must come
 * later.
 */
#include "common/drillscreen.h"

#include "common/columnlooks.h"
#include "ui/assistive.h"
#include "ui/holdbutton.h"
#include "ui/spoken.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/window.h"

DrillScreen::DrillScreen(const WindowSpec &window, QWidget *parent)
    : QWidget(parent)
{
    setUpWindow(this, window);
    // Most controls of a drill screen are its cells. The window takes their font, so that they
    // inherit it instead of each being given it and laid out anew.
    setFont(Fonts::font(ColumnLooks::cell.points, ColumnLooks::cell.bold));
}

QString DrillScreen::title() const
{
    return m_title->text();
}

void DrillScreen::connectShared(std::span<const Navigation> moves, const QList<QWidget *> &answers)
{
    m_title = m_controls.label(QLatin1String(DrillControls::title));
    for (const Navigation &nav : moves) {
        QPushButton *button = m_controls.button(QLatin1String(nav.button));
        // The lambda keeps its own copy of nav, since clicks come long after the loop and the
        // caller's span may be gone.
        connect(button, &QPushButton::clicked, this, [this, nav] {
            switch (nav.action) {
            case Navigation::Move:
                emit moveRequested(nav.target);
                break;
            case Navigation::ShowTimer:
                emit timerRequested();
                break;
            case Navigation::OpenHomepage:
                emit homepageRequested();
                break;
            case Navigation::End:
                emit endRequested();
                break;
            }
        });
    }

    m_reveal = m_controls.holdButton(QLatin1String(DrillControls::reveal));
    // The list is captured by value because the hold button calls this after connectShared has
    // returned.
    const auto setShown = [answers](bool shown) {
        for (QWidget *answer : answers)
            answer->setVisible(shown);
    };
    connect(m_reveal, &HoldButton::held, this, [this, setShown, answers] {
        setShown(true);
        QStringList spoken;
        for (QWidget *answer : answers)
            spoken.append(spokenName(answer));
        announce(this, spoken.join(QStringLiteral("、")));
    });
    connect(m_reveal, &HoldButton::letGo, this, [setShown] { setShown(false); });
}

void DrillScreen::finishGrading(const QList<Marked> &marks, const char *counter)
{
    for (const Marked &m : marks)
        m.mark->setText((m.right ? Marks::right : Marks::wrong).toString());
    setRevealEnabled(true);
    const QString unit = QString::fromUtf8(counter);
    int right = 0;
    QStringList wrong;
    for (const Marked &m : marks) {
        if (m.right)
            ++right;
        else
            wrong.append(spokenName(m.mark));
    }
    // With the counter "こ", six marks of which four are right give "6こちゅう 4こ せいかい"; the two wrong
    // ones follow after "。".
    QString summary = QString::number(marks.size()) + unit + QStringLiteral("ちゅう ")
        + QString::number(right) + unit + QStringLiteral(" せいかい");
    if (!wrong.isEmpty())
        summary += QStringLiteral("。") + wrong.join(QStringLiteral("、"));
    announce(this, summary);
}

void DrillScreen::tellCleared()
{
    announce(this, QStringLiteral("もんだいと こたえと まるばつを けしました"));
}

void DrillScreen::tellNewProblems(const QString &table)
{
    if (table.isEmpty())
        announce(this, QStringLiteral("あたらしい もんだいを だしました"));
    else
        announce(this, table + QStringLiteral("のだんの もんだいを だしました"));
}

void DrillScreen::setRevealEnabled(bool enabled)
{
    m_reveal->setEnabled(enabled);
}

void DrillScreen::closeEvent(QCloseEvent *event)
{
    // An ignored close event leaves the widget open and makes QWidget::close() return false, so
    // calling close() from code does not remove the screen either.
    event->ignore();
}

void DrillScreen::changeEvent(QEvent *event)
{
    // Qt sends this event after the state has changed, so minimising is undone here rather than
    // prevented.
    if (event->type() == QEvent::WindowStateChange)
        Window::keepNormalState(this, Window::OnMinimise::Restore);
    QWidget::changeEvent(event);
}
