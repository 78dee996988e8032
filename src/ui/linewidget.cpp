#include "ui/linewidget.h"

#include <QPainter>

LineWidget::LineWidget(
    QPoint from, QPoint to, int width, QColor colour, bool dotted, QWidget *parent)
    : QWidget(parent)
    , m_from(from)
    , m_to(to)
    , m_width(width)
    , m_colour(colour)
    , m_dotted(dotted)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int margin = width / 2 + 1;
    setGeometry(QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin));
}

void LineWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPen pen(m_colour, m_width, m_dotted ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    const QPoint offset = pos();
    painter.drawLine(m_from - offset, m_to - offset);
}
