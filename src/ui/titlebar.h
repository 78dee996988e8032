#pragma once

class QWidget;

namespace TitleBar {

// Asks an X11 window manager for a title bar with nothing on it but the caption: Qt's hints for
// a window without buttons allow only moving and resizing but leave the decorations to the
// window manager, and some then draw a window menu (xfwm4) or a maximise and a close button
// (weston's, for X11 windows) all the same. Elsewhere (Wayland, offscreen) it does nothing.
void askForCaptionOnly(QWidget *window);
// Asks for no frame at all around such a window (`framed` false), or for the caption-only
// title bar again: a window whose frame does not fit the screen fits without it.
void setFramed(QWidget *window, bool framed);

} // namespace TitleBar
