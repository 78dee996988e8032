#include "ui/holdbutton.h"

#include <QMouseEvent>

HoldButton::HoldButton(QWidget *parent)
    : Button(parent)
{
    m_assistedHold.setObjectName(QStringLiteral("assistedHold"));
    m_assistedHold.setParent(this);
    m_assistedHold.setSingleShot(true);
    m_assistedHold.setInterval(assistedHoldMs);
    connect(&m_assistedHold, &QTimer::timeout, this, &HoldButton::release);
}

void HoldButton::holdForAssistiveTechnology()
{
    if (!isEnabled())
        return;
    // The focus comes first, as with a mouse press, so that leaving the button ends the hold
    // and a screen reader tells what is shown where the child is.
    setFocus(Qt::OtherFocusReason);
    m_assistedHold.start();
    if (m_held)
        return;
    m_held = true;
    setDown(true);
    emit held();
}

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
    if (m_assistedHold.isActive() || event->reason() == Qt::ActiveWindowFocusReason
        || event->reason() == Qt::PopupFocusReason)
        release();
}

void HoldButton::release()
{
    m_assistedHold.stop();
    if (!m_held)
        return;
    m_held = false;
    setDown(false);
    emit letGo();
}
