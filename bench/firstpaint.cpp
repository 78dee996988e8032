/*
 * Waits in an event loop of its own until each given window has had a paint event and, if one is
 * named, a window is active. The filter is in place from construction, so paints that arrive
 * before wait() count too. Both conditions lead to finishWhenReady(), which ends the loop through
 * a queued call.
 */
#include "firstpaint.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

FirstPaint::FirstPaint(std::initializer_list<QWidget *> windows)
{
    for (QWidget *window : windows) {
        if (window)
            m_waiting.insert(window);
    }
    // Application-wide, because a window whose children cover it paints nothing of its own.
    qApp->installEventFilter(this);
}

FirstPaint::FirstPaint(std::initializer_list<QWidget *> windows, QWidget *active)
    : FirstPaint(windows)
{
    m_active = active;
}

FirstPaint::~FirstPaint()
{
    qApp->removeEventFilter(this);
}

bool FirstPaint::wait(int timeoutMs)
{
    if (m_waiting.isEmpty() && (!m_active || m_active->isActiveWindow()))
        return true;
    m_timeout.setSingleShot(true);
    QObject::connect(&m_timeout, &QTimer::timeout, &m_loop, &QEventLoop::quit);
    m_timeout.start(timeoutMs);
    m_loop.exec();
    m_timeout.stop();
    // Still false if the timeout ended the loop.
    return m_done;
}

bool FirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType() && !m_waiting.isEmpty()) {
        // A child's paint counts for its top-level window. Removal succeeds once per window, so
        // later repaints change nothing.
        if (m_waiting.remove(static_cast<QWidget *>(watched)->window()) && m_waiting.isEmpty())
            finishWhenReady();
    } else if (event->type() == QEvent::WindowActivate && watched == m_active
        && m_waiting.isEmpty()) {
        finishWhenReady();
    }
    return QObject::eventFilter(watched, event);
}

void FirstPaint::finishWhenReady()
{
    if (m_finishing || (m_active && !m_active->isActiveWindow()))
        return;
    m_finishing = true;
    // The rest of this paint pass, or of this activation, runs before the queued call.
    QTimer::singleShot(0, &m_loop, [this] {
        m_done = true;
        m_loop.quit();
    });
}
