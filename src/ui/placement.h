#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the windows go on the desktop, worked out from plain rectangles (logical pixels), so
// that every rule can be tried on any set of monitors without a window system.
namespace Placement {

struct Monitor
{
    QRect geometry;
    QRect workArea; // the geometry less the panels
    bool primary = false; // the one the desktop calls primary, if it calls any so
};

// The monitor the drill screens open on: the primary one, else the one holding the pointer,
// else the nearest to the pointer; -1 only when there is no monitor at all.
qsizetype drillMonitor(const QList<Monitor> &monitors, QPoint pointer);
// The monitor a window belongs to: the one holding most of `frame`, else the nearest to its
// centre; -1 only when there is no monitor at all.
qsizetype monitorOf(const QList<Monitor> &monitors, const QRect &frame);

// How much of a window its work area can hold.
enum class Fit {
    Whole, // frame and all
    ClientOnly, // the client area, once the window manager leaves the title bar off
    Partly, // not even the client area: the bottom row is kept on the screen
};

struct Place
{
    QPoint client; // the client area's top-left corner
    Fit fit = Fit::Whole;
};

// A drill screen centred on its work area with its frame. Where the frame does not fit, the
// client area is centred without it; where even that does not fit, the client area keeps its
// bottom edge (the navigation buttons) and its left edge inside the work area and loses its
// top.
Place centred(QSize client, const QMargins &frame, const QRect &workArea);

// A window at its design place on a monitor (`offset` from the monitor's top-left corner),
// moved the least it takes to bring its frame inside the work area; a frame larger than the
// work area keeps its bottom-left corner inside, as a drill screen does. Gives the frame's
// top-left corner.
QPoint atDesignPlace(QPoint offset, QSize frameSize, const Monitor &monitor);

// Where a new window's frame goes so that it leaves `keepClear` (a button of the window that
// opened it) uncovered: its design place if that leaves it clear, else the place inside the
// work area nearest to it that does. Where no such place fits the window, the frame is also
// made smaller, keeping at least `minimum`; where even that leaves no clear place, the design
// place. Gives the frame's rectangle.
QRect clearOf(const QRect &design, const QRect &keepClear, const QRect &workArea, QSize minimum);

} // namespace Placement
