#pragma once

#include "app/shell.h"
#include "support/drillscreens.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

// What the play tests share: input delivered the way the window system delivers it. The
// deferred deletions and the count of drill screens come from support/drillscreens.h.
namespace Play {

// A point of `widget` in its window's coordinates. QTest takes the null point for "the
// window's centre", so the window's own corner is nudged off it.
inline QPoint windowPoint(QWidget *widget, QPoint local)
{
    const QPoint at = widget->mapTo(widget->window(), local);
    return at.isNull() ? QPoint(1, 0) : at;
}

// Mouse input goes to the window, not to the widget: the window picks the widget under the
// point, gives it the focus, keeps the mouse grab from press to release and closes an open
// popup first, exactly as with a real mouse.
// The offscreen platform has no window manager, so the part of one that matters here is done
// by hand: a press on a window that does not have the keyboard gives it the keyboard, unless
// a popup is open, which takes the press itself, or the window declines the keyboard (the timer).
inline void mouse(QTest::MouseAction action, QWidget *widget, Qt::MouseButton button, QPoint local,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow *window = widget->window()->windowHandle();
    QTEST_ASSERT(window);
    const bool pressing = action == QTest::MousePress || action == QTest::MouseClick
        || action == QTest::MouseDClick;
    if (pressing && !QApplication::activePopupWidget()
        && QGuiApplication::focusWindow() != window) {
        if (!window->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
            window->requestActivate();
        QCoreApplication::processEvents();
    }
    QTest::mouseEvent(action, window, button, modifiers, windowPoint(widget, local));
}

inline void click(QWidget *widget, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(QTest::MouseClick, widget, button, widget->rect().center());
}

} // namespace Play
