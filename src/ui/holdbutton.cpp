#include "holdbutton.h"

#include <QMouseEvent>

HoldButton::HoldButton(QWidget *parent)
    : Button(parent)
{ }

void HoldButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (m_held)
        return; // a second mouse button pressed during the hold
    m_held = true;
    setDown(true);
    emit held();
}

void HoldButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The hold ends when the last mouse button comes up.
    if (event->buttons() == Qt::NoButton)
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
