#pragma once

#include "button.h"

// A button that acts while a mouse button is held on it, whichever mouse button it is, and not
// at all from the keyboard. It reports the hold's end also when it is disabled mid-hold, since
// a disabled button receives no release.
class HoldButton : public Button
{
    Q_OBJECT
public:
    explicit HoldButton(QWidget *parent = nullptr);

    bool isHeld() const { return m_held; }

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
};
