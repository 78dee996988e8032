#pragma once

#include <QLineEdit>
#include <QPalette>

// A text field of the drill screens: an operand or answer cell, a memo or times-table field.
// It reports a mouse click, which is how a child selects an answer cell for the keypad, and it
// keeps its caret and selection while another control has the focus, so a keypad digit still
// replaces the character the child had selected before pressing some other button; like the
// platform's own fields, it does not paint that kept selection until the focus comes back.
//
// It declines the input method: with Japanese input switched on, a digit key must still give
// that digit, not a pending full-width one that reads as zero.
class Cell : public QLineEdit
{
    Q_OBJECT
public:
    explicit Cell(QWidget *parent = nullptr);

    // How many characters the cell holds, 0 for any number. A character is what a reader sees
    // as one (an emoji, a kana with its sound mark), never half of one: whatever arrives (typed,
    // committed by an input method, pasted, dropped or set by code) is cut to whole characters,
    // and a full cell takes no more.
    void setCharacterLimit(int characters);
    int characterLimit() const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // True while the focus arrives, before Qt tells a client of it: QLineEdit moves the caret
    // and selects the text then, which siftCellNews() keeps from clients.
    static constexpr char takingFocusProperty[] = "takingFocus";

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Limit;

    void setSelectionPainted(bool painted);
    void hideSelectionColours();

    Limit *m_limit = nullptr;
    bool m_pressed = false;
    bool m_selectionHidden = false;
    bool m_ownPalette = false;
    QPalette m_focusedPalette;
};
