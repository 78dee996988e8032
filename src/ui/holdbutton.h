#pragma once

#include "ui/button.h"

#include <QTimer>

// A button that acts while a mouse button is held on it, whichever mouse button it is, and not
// at all from the keyboard. It reports the hold's end also when it is disabled mid-hold, since
// a disabled button receives no release.
//
// Assistive technology cannot hold a button: its press action holds this one for a few seconds
// instead, or until the focus leaves it.
class HoldButton : public Button
{
    Q_OBJECT
public:
    static constexpr int assistedHoldMs = 5000;

    explicit HoldButton(QWidget *parent = nullptr);

    bool isHeld() const { return m_held; }
    // What the accessible press action does. The ending timer is the child "assistedHold".
    void holdForAssistiveTechnology();

signals:
    void held();
    void letGo();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void release();

    bool m_held = false;
    QTimer m_assistedHold;
};
