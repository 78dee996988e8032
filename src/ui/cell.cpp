#include "cell.h"

#include <QMouseEvent>

Cell::Cell(QWidget *parent)
    : QLineEdit(parent)
{ }

void Cell::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    QLineEdit::mousePressEvent(event);
}

// A click is a press and a release on the same cell, as on any button; the cell has placed its
// caret by then, so the keypad inserts where the child pointed.
void Cell::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    const bool wasPressed = std::exchange(m_pressed, false);
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}

void Cell::focusOutEvent(QFocusEvent *event)
{
    const int start = selectionStart();
    const int length = selectionLength();
    const bool caretAtStart = hasSelectedText() && cursorPosition() == start;
    QLineEdit::focusOutEvent(event);
    if (length > 0 && !hasSelectedText()) {
        // QLineEdit drops the selection on leaving; put it back as it was, caret end included.
        if (caretAtStart)
            setSelection(start + length, -length);
        else
            setSelection(start, length);
    }
}
