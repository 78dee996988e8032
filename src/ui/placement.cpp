/*
 * Chooses monitors and works out window rectangles by integer arithmetic alone, keeping no state
 * between calls. drillMonitor and monitorOf answer with an index into the caller's list, while the
 * other functions work within a single work area. atDesignPlace and clearOf share one clamp, which
 * moves a frame the least and settles which edge gives way when the frame is too large.
 */
#include "ui/placement.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace Placement {

namespace {

// Steps from `point` to the nearest point of `rect`, along the axes.
int distance(const QRect &rect, QPoint point)
{
    // QRect's right() is the last pixel inside, so a point within the span gives 0; for a span 0
    // to 1919, x = 2000 gives 81.
    const int dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
    const int dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
    return dx + dy;
}

qsizetype nearest(const QList<Monitor> &monitors, QPoint point)
{
    qsizetype best = -1;
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        // The strict comparison leaves a tie with the earlier monitor.
        if (best < 0
            || distance(monitors[i].geometry, point) < distance(monitors[best].geometry, point))
            best = i;
    }
    return best;
}

int centredStart(int start, int room, int length)
{
    return start + (room - length) / 2;
}

// The start of a span of `length` inside [start, start + room), moved the least from `wanted`;
// a span longer than the room keeps its far end inside.
int clampedStart(int wanted, int start, int room, int length)
{
    // The far end is applied last and so wins: wanted 100, start 0, room 1080, length 1200 gives
    // -120.
    return std::min(std::max(wanted, start), start + room - length);
}

QPoint clamped(QPoint wanted, QSize size, const QRect &area)
{
    // A frame wider than the area keeps its left edge inside, the reading start.
    const int x = size.width() > area.width()
        ? area.left()
        : clampedStart(wanted.x(), area.left(), area.width(), size.width());
    return {x, clampedStart(wanted.y(), area.top(), area.height(), size.height())};
}

} // namespace

qsizetype drillMonitor(const QList<Monitor> &monitors, QPoint pointer)
{
    const auto primary = std::find_if(
        monitors.cbegin(), monitors.cend(), [](const Monitor &m) { return m.primary; });
    if (primary != monitors.cend())
        return primary - monitors.cbegin();
    // A monitor holding the pointer is at distance 0, so this covers that case as well.
    return nearest(monitors, pointer);
}

qsizetype monitorOf(const QList<Monitor> &monitors, const QRect &frame)
{
    qsizetype best = -1;
    qint64 bestArea = 0;
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        const QRect common = monitors[i].geometry.intersected(frame);
        const qint64 area = qint64(common.width()) * common.height();
        // An area of 0 never counts, so a frame that overlaps no monitor falls through to the
        // nearest one.
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best >= 0 ? best : nearest(monitors, frame.center());
}

Place centred(QSize client, const QMargins &frame, const QRect &workArea)
{
    const QSize whole = client.grownBy(frame);
    if (whole.width() <= workArea.width() && whole.height() <= workArea.height()) {
        // The whole frame is centred, then its left and top margins lead to the client's corner:
        // 808 wide in 1920 starts at 556, and a left margin of 4 puts the client at 560.
        return {
            QPoint(centredStart(workArea.left(), workArea.width(), whole.width()) + frame.left(),
                centredStart(workArea.top(), workArea.height(), whole.height()) + frame.top()),
            Fit::Whole};
    }
    const bool wideEnough = client.width() <= workArea.width();
    const bool tallEnough = client.height() <= workArea.height();
    const int x = wideEnough ? centredStart(workArea.left(), workArea.width(), client.width())
                             : workArea.left();
    const int y = tallEnough ? centredStart(workArea.top(), workArea.height(), client.height())
                             : workArea.top() + workArea.height() - client.height();
    return {QPoint(x, y), wideEnough && tallEnough ? Fit::ClientOnly : Fit::Partly};
}

QPoint atDesignPlace(QPoint offset, QSize frameSize, const Monitor &monitor)
{
    return clamped(monitor.geometry.topLeft() + offset, frameSize, monitor.workArea);
}

QRect clearOf(const QRect &design, const QRect &keepClear, const QRect &workArea, QSize minimum)
{
    // The fallback: the design place at full size, which may still cover the button.
    const QRect inside(clamped(design.topLeft(), design.size(), workArea), design.size());
    if (keepClear.isEmpty())
        return inside;
    const QRect keep = keepClear.intersected(workArea);
    // The work area beside each edge of the button, each as wide or as tall as the work area.
    const std::array<QRect, 4> sides {
        QRect(workArea.left(), workArea.top(), workArea.width(), keep.top() - workArea.top()),
        QRect(workArea.left(), keep.bottom() + 1, workArea.width(),
            workArea.bottom() - keep.bottom()),
        QRect(workArea.left(), workArea.top(), keep.left() - workArea.left(), workArea.height()),
        QRect(keep.right() + 1, workArea.top(), workArea.right() - keep.right(), workArea.height()),
    };
    struct Candidate
    {
        QRect rect;
        qint64 area;
        int moved;
    };
    // With a work area of 1920x1040 at the origin, a button over x 900-999 and y 500-539 and an
    // 800x600 design at (850, 300), the strips above and below cut the height to 500. Left and
    // right both hold the full size, but left moves it 750 and right 150, so right wins.
    std::optional<Candidate> best;
    for (const QRect &side : sides) {
        const QSize size = design.size().boundedTo(side.size());
        // A button at the work area's edge leaves an empty strip there. Since the size never
        // exceeds the design's, a design below the minimum fails on every side and gets the
        // fallback.
        if (side.isEmpty() || size.width() < minimum.width() || size.height() < minimum.height())
            continue;
        const QRect rect(clamped(design.topLeft(), size, side), size);
        const Candidate candidate {rect, qint64(size.width()) * size.height(),
            std::abs(rect.left() - design.left()) + std::abs(rect.top() - design.top())};
        // The largest window first, then the one moved least.
        if (!best || candidate.area > best->area
            || (candidate.area == best->area && candidate.moved < best->moved))
            best = candidate;
    }
    return best ? best->rect : inside;
}

} // namespace Placement
