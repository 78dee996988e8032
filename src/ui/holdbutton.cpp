#include "holdbutton.h"

#include <QMouseEvent>

HoldButton::HoldButton(QWidget *parent)
    : Button(parent)
{ }

// Every press shows and every release hides, whichever button it is: letting go of one of two
// held buttons ends the hold as well.
void HoldButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_held = true;
    setDown(true);
    emit held();
}

void HoldButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    release();
}

void HoldButton::changeEvent(QEvent *event)
{
    Button::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        release();
}

// A window that loses the mouse grab mid-hold (another window raised, a popup) sends no
// release; the focus loss is the last word there.
void HoldButton::focusOutEvent(QFocusEvent *event)
{
    Button::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        release();
}

void HoldButton::release()
{
    if (!m_held)
        return;
    m_held = false;
    setDown(false);
    emit letGo();
}
