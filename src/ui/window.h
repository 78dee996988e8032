#pragma once

#include <QPoint>

class QWidget;

namespace Window {

// Places a drill screen that is about to be shown with its frame at the centre of the work area
// of the primary monitor (of the pointer's, where the desktop calls none primary). Before a
// window is mapped the window manager has not told its frame yet, so it is placed with the
// frame the last framed window had, and centred once more as soon as the window manager has
// framed it, and after any move of the window manager's while it settles. A window whose frame
// does not fit goes without it; one that does not fit even so keeps its bottom row on the
// screen, and a line on standard error says so.
void centreOnScreen(QWidget *window);
// Places a window that is about to be shown at `offset` from the top-left corner of the drill
// screens' monitor, moved inside its work area as far as it takes.
void placeAtDesign(QWidget *window, QPoint offset);
// Shows a window, also one minimised by the desktop, and raises it to the front; the keyboard
// focus stays where it is.
void showInFront(QWidget *window);
// Shows a window, also one minimised by the desktop, and makes it the front and active one.
void bringToFront(QWidget *window);

// What a window without a control box does when the desktop minimises it anyway (a window
// manager that draws the button regardless, a task list, a "show desktop" key).
enum class OnMinimise {
    Restore, // comes straight back: a child must never be left without the drill screen
    Hide, // hides, as the timer's own button does; bringToFront() shows it again
};

// Call from a window's changeEvent() on QEvent::WindowStateChange. The design's windows have a
// fixed size and no maximise button, so a maximised or full-screen state is taken back (the
// window manager then returns the window to where it was); a minimised one is restored or
// hidden as `onMinimise` says.
void keepNormalState(QWidget *window, OnMinimise onMinimise);

// Keeps a fixed-size window at its size. Some window managers maximise such a window when asked
// (weston's, for X11 windows) without telling the new state; the window then takes its size back
// and returns to where it stood. A window rolled up to its title bar comes straight back too.
void keepDesignSize(QWidget *window);

} // namespace Window
