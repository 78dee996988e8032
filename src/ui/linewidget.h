#pragma once

#include <QColor>
#include <QWidget>

// A straight line of the design, drawn between two points of its parent, centred on them.
// It lies under the controls and lets every mouse event through.
class LineWidget : public QWidget
{
    Q_OBJECT
public:
    LineWidget(QPoint from, QPoint to, int width, QColor colour, bool dotted, QWidget *parent);

    QPoint from() const { return m_from; }
    QPoint to() const { return m_to; }
    int lineWidth() const { return m_width; }
    QColor colour() const { return m_colour; }
    bool isDotted() const { return m_dotted; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint m_from;
    QPoint m_to;
    int m_width = 1;
    QColor m_colour;
    bool m_dotted = false;
};
