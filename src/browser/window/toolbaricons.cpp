/*
 * Paints a toolbar picture from plain shapes: the key picks one draw helper, which works on a
 * painter already set to antialiasing and a thin outline pen. Helpers may change pen, brush or
 * transform freely, since each call has its own painter. An unknown key yields a fully transparent
 * icon, not a null one.
 */
#include "browser/window/toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int canvasSize = 24;

// Outlines on the 24 x 24 grid.
constexpr QPointF backArrow[] = {
    { 3, 12},
    {11,  4},
    {11,  9},
    {21,  9},
    {21, 15},
    {11, 15},
    {11, 20}
};
constexpr QPointF house[] = {
    {12,  3},
    {22, 12},
    {19, 12},
    {19, 21},
    {14, 21},
    {14, 15},
    {10, 15},
    {10, 21},
    { 5, 21},
    { 5, 12},
    { 2, 12}
};

const QColor Outline(40, 40, 40);

void drawArrow(QPainter &p, bool forward)
{
    if (forward) {
        // Mirrors the arrow within the canvas: x becomes 24 - x, so the tip at 3 lands on 21.
        p.translate(canvasSize, 0);
        p.scale(-1, 1);
    }
    p.setBrush(QColor(46, 139, 87));
    p.drawPolygon(backArrow, std::size(backArrow));
}

void drawStop(QPainter &p)
{
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(16, 16));
    p.drawLine(QPointF(16, 8), QPointF(8, 16));
}

void drawRefresh(QPainter &p)
{
    p.setPen(QPen(QColor(46, 139, 87), 3, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(4, 4, 16, 16);
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: the arc runs
    // from the top round to the right, leaving the upper right quarter open for the head.
    p.drawArc(ring, 90 * 16, 270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 139, 87));
    const QPointF head[] = {
        {12, 0.5},
        {18,   4},
        {12, 7.5}
    };
    p.drawPolygon(head, std::size(head));
}

void drawHome(QPainter &p)
{
    p.setBrush(QColor(230, 160, 60));
    p.drawPolygon(house, std::size(house));
}

void drawSearch(QPainter &p)
{
    p.setPen(QPen(QColor(60, 60, 60), 4, Qt::SolidLine, Qt::RoundCap));
    // Drawn before the lens, which covers the handle's inner end.
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(QPen(Outline, 2));
    p.setBrush(QColor(180, 220, 250));
    p.drawEllipse(QRectF(3, 3, 13, 13));
}

}

QIcon drawnToolbarIcon(const QString &key)
{
    QPixmap pixmap(canvasSize, canvasSize);
    // A new pixmap's content is undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Outline, 1));
    if (key == u"Back" || key == u"Forward")
        drawArrow(p, key == u"Forward");
    else if (key == u"Stop")
        drawStop(p);
    else if (key == u"Refresh")
        drawRefresh(p);
    else if (key == u"Home")
        drawHome(p);
    else if (key == u"Search")
        drawSearch(p);
    p.end();
    return QIcon(pixmap);
}
