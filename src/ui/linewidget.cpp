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
    const QPoint offset = pos();
    const QPoint from = m_from - offset;
    const QPoint to = m_to - offset;
    // A solid level or upright line is the rectangle its pen would cover, filled: stroking it
    // goes through the paint engine's path stroker, for every line of every screen built.
    if (!m_dotted && (from.x() == to.x() || from.y() == to.y())) {
        const double half = m_width / 2.0;
        const QRectF line = QRectF(from, to).normalized();
        painter.fillRect(from.y() == to.y() ? line.adjusted(0, -half, 0, half)
                                            : line.adjusted(-half, 0, half, 0),
            m_colour);
        return;
    }
    painter.setPen(QPen(m_colour, m_width, m_dotted ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(from, to);
}
