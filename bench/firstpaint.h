#pragma once

#include <QEventLoop>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <initializer_list>

class QWidget;

// Waits, in a local event loop, until each of the given windows has painted its first frame:
// some widget of the window has had its paint event, and the paint pass that delivered it has
// returned (flushed to the window's backing store). Deferred deletes posted before the wait
// are processed by the loop as usual.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(std::initializer_list<QWidget *> windows);
    // ... and, once they have, until `active` (when not null) is the active window as well.
    FirstPaint(std::initializer_list<QWidget *> windows, QWidget *active);
    ~FirstPaint() override;

    // False when the windows did not all paint within the timeout.
    bool wait(int timeoutMs = 10000);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finishWhenReady();

    QSet<const QWidget *> m_waiting;
    QWidget *m_active = nullptr;
    QEventLoop m_loop;
    QTimer m_timeout; // a member, so no timer outlives the wait
    bool m_done = false;
    bool m_finishing = false;
};
