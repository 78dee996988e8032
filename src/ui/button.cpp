#include "ui/button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// The outline a one-pixel pen draws around `edge`, half a pixel either side of it, filled and
// not stroked: a stroked rectangle goes through the paint engine's path stroker, which costs a
// screen's buttons more than their captions.
void outline(QPainter &painter, const QRect &edge, const QColor &colour)
{
    const QPointF topLeft = QPointF(edge.topLeft()) - QPointF(0.5, 0.5);
    const double width = edge.width() + 1;
    const double height = edge.height() + 1;
    painter.fillRect(QRectF(topLeft, QSizeF(width, 1)), colour);
    painter.fillRect(QRectF(topLeft + QPointF(0, height - 1), QSizeF(width, 1)), colour);
    painter.fillRect(QRectF(topLeft, QSizeF(1, height)), colour);
    painter.fillRect(QRectF(topLeft + QPointF(width - 1, 0), QSizeF(1, height)), colour);
}

} // namespace

Button::Button(QWidget *parent)
    : QPushButton(parent)
{ }

QColor Button::face() const
{
    return m_face.isValid() ? m_face : palette().color(QPalette::Button);
}

void Button::setFace(const QColor &colour)
{
    if (colour == m_face)
        return;
    m_face = colour;
    update();
}

// Fusion would shade the face from near white down to a tint of the colour, so the design's
// colour itself would never show.
void Button::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QColor face = this->face();
    const bool down = option.state & (QStyle::State_Sunken | QStyle::State_On);
    painter.fillRect(rect(), down ? face.darker(125) : face);

    const QRect edge = rect().adjusted(0, 0, -1, -1);
    if (option.state & QStyle::State_HasFocus) {
        const QColor highlight = option.palette.color(QPalette::Highlight);
        outline(painter, edge, highlight);
        outline(painter, edge.adjusted(1, 1, -1, -1), highlight);
    } else {
        outline(painter, edge, face.darker(down ? 200 : 160));
    }
    // The caption sinks with the face, as on a pressed key.
    if (down)
        option.rect.translate(1, 1);
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
}
