#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The design measures in twips; at Qt's logical 96 DPI one pixel is 15 twips, and Qt's
// high-DPI scaling takes it from there. Every conversion goes through px(), so one rounding
// rule (to the nearest pixel, halves up) holds for places and sizes alike.
namespace Twips {

constexpr int perPixel = 15;

constexpr int px(int twips)
{
    return twips >= 0 ? (twips + perPixel / 2) / perPixel : -((-twips + perPixel / 2) / perPixel);
}

inline QPoint point(int left, int top)
{
    return {px(left), px(top)};
}
inline QSize size(int width, int height)
{
    return {px(width), px(height)};
}
inline QRect rect(int left, int top, int width, int height)
{
    return {point(left, top), size(width, height)};
}

} // namespace Twips
