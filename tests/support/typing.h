#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

// Keys go where a desktop sends them: to the window, which hands them to its focus widget. The
// widget takes the focus first, as after a click or a Tab, without the click's other effects.
inline QWindow *focusedWindow(QWidget *widget)
{
    if (!widget->hasFocus())
        widget->setFocus(Qt::OtherFocusReason);
    return widget->window()->windowHandle();
}

inline void pressKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(focusedWindow(widget), key, modifiers);
}

// Types a text into a widget one key at a time, as a child would: ASCII through the ordinary
// key codes, anything else (full-width digits, kana, emoji) as the text of an unknown key, the
// way a keyboard layout or an input method delivers it.
inline void typeText(QWidget *widget, const QString &text)
{
    QWindow *window = focusedWindow(widget);
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c.unicode() < 0x80) {
            QTest::keyClick(window, char(c.unicode()));
        } else {
            const qsizetype length = c.isHighSurrogate() && k + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(
                QTest::Click, window, Qt::Key_unknown, text.mid(k, length), Qt::NoModifier);
            k += length - 1;
        }
    }
}
