#include "ui/button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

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
    const QColor face = m_face.isValid() ? m_face : option.palette.color(QPalette::Button);
    const bool down = option.state & (QStyle::State_Sunken | QStyle::State_On);
    painter.fillRect(rect(), down ? face.darker(125) : face);

    const QRect edge = rect().adjusted(0, 0, -1, -1);
    if (option.state & QStyle::State_HasFocus) {
        painter.setPen(option.palette.color(QPalette::Highlight));
        painter.drawRect(edge);
        painter.drawRect(edge.adjusted(1, 1, -1, -1));
    } else {
        painter.setPen(face.darker(down ? 200 : 160));
        painter.drawRect(edge);
    }
    // The caption sinks with the face, as on a pressed key.
    if (down)
        option.rect.translate(1, 1);
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
}
