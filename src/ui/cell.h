#pragma once

#include <QLineEdit>

// A text field of the drill screens: an operand or answer cell, a memo or times-table field.
// It reports a mouse click, which is how a child selects an answer cell for the keypad.
class Cell : public QLineEdit
{
    Q_OBJECT
public:
    explicit Cell(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
