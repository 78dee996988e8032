#pragma once

#include <QTest>

// Types a text into a widget one key at a time, as a child would: ASCII through the ordinary
// key codes, anything else (full-width digits, kana) as the text of an unknown key, the way an
// input method delivers it.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
