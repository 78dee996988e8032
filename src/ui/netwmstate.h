#pragma once

class QWidget;

// The window manager's own states of a window (_NET_WM_STATE on X11) that Qt does not show as
// window states. Elsewhere (Wayland, offscreen) these do nothing.
namespace NetWmState {

enum Refused {
    Shaded = 1 << 0, // rolled up to a bare title bar (xfwm4's "^", Fluxbox's double click)
    DemandsAttention = 1 << 1, // the task bar's highlight for a window wanting the user
};

// Takes the states in `refused` back each time the window manager gives `window` one of them.
void refuse(QWidget *window, int refused);
// Tells the window manager that `window` takes no keyboard input at all (ICCCM's "No Input":
// the input hint off, as Qt sets it for a window that accepts no focus, and no WM_TAKE_FOCUS,
// which Qt offers on every window), where the window manager is KWin: KWin then leaves the
// minimise button off its title bar too.
void neverFocused(QWidget *window);
// Whether a window that Qt tells minimised is so because the user or the desktop's task list
// minimised it (_NET_WM_STATE_HIDDEN, or in doubt), not because the window manager unmapped it
// for being rolled up or on a workspace not shown, which X11 also tells as iconic. True off
// X11.
bool minimisedForTheUser(QWidget *window);
// Asks for `window` unrolled now, should the window manager have kept it rolled up.
void unshade(QWidget *window);

} // namespace NetWmState
