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
// Asks for `window` unrolled now, should the window manager have kept it rolled up.
void unshade(QWidget *window);

} // namespace NetWmState
