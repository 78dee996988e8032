#pragma once

#include "app/shell.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTime>

class QPushButton;
class QWindow;

// A restless child at the program: random clicks, presses and releases of any mouse button
// anywhere on the drill screen and the timer, keys of every kind, the moves, time passing, the
// desktop closing windows. Every event goes in the way the window system delivers it.
//
// "終わる" ends the program, so the random mouse leaves it alone and one rare event of its own
// presses it (the keyboard may still reach it with Tab and Space).
class InputEngine
{
public:
    enum class Event { Mouse, Key, Tick, CloseScreen, CloseTimer, Navigate, End };

    void seed(quint32 seed) { m_random.seed(seed); }
    // The program the events go to; a new one after every end.
    void setShell(Shell *shell) { m_shell = shell; }
    // The time of day the timer reads; ticks move it on.
    QTime now() const { return m_now; }
    void setNow(QTime now) { m_now = now; }

    // Draws one event, delivers it and says what it was.
    QString playOne();
    // Lets go of every mouse button still held and closes an open menu, as a child who stops.
    void stop();

    // By objectName: the buttons of a screen that move to another screen or show the timer,
    // and its "終わる", if it has one.
    static QStringList moveButtons(Screen screen);
    static const char *endButtonName(Screen screen);
    QPushButton *endButton() const;

private:
    Event drawEvent();
    QString mouseEvent();
    QString keyEvent();
    QString navigate();
    QString pressEnd();
    QList<QWidget *> mouseTargets() const;
    bool isEndButton(const QWidget *widget) const;
    Qt::MouseButton drawButton();
    QPoint drawPoint(const QWidget *widget);
    QWindow *keyWindow() const;
    DrillScreen *screen() const { return m_shell->currentScreen(); }

    Shell *m_shell = nullptr;
    QTime m_now;
    QRandomGenerator m_random;
    Qt::MouseButtons m_held;
};

namespace Play {

// A widget as a trace names it: window/objectName, or its class when it has no name.
QString describe(const QWidget *widget);

} // namespace Play
