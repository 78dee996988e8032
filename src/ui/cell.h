#pragma once

#include <QLineEdit>

// A text field of the drill screens: an operand or answer cell, a memo or times-table field.
// It reports a mouse click, which is how a child selects an answer cell for the keypad, and it
// keeps its caret and selection while another control has the focus, so a keypad digit still
// replaces the character the child had selected before pressing some other button.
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
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_pressed = false;
};
