#pragma once

#include <xcb/xcb.h>

// The X server behind Qt's own connection, for what Qt does not write itself: the window
// manager's hints and states, startup notification, requests to the window manager. Both
// programs reach it the same way.
namespace X11 {

// Qt's connection to the X server; none off X11, and none on the offscreen platform, which
// answers as an X11 application too.
xcb_connection_t *connection();

// The atom named `name`, asked of the server once per process: the answer never changes while
// the connection lasts. The first question asks for all the atoms the programs use, in one round
// trip. XCB_ATOM_NONE off X11 or when the server does not answer.
xcb_atom_t atom(const char *name);

} // namespace X11
