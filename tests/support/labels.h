#pragma once

#include "ui/controltable.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <initializer_list>

// The controls a screen test looks at in groups, by name, and what a group shows.
namespace Labels {

// The elements 0..count-1 of control arrays, element by element: {"Label3", "Label4"} over two
// problems gives Label3(0), Label4(0), Label3(1), Label4(1).
inline QStringList elements(std::initializer_list<const char *> arrays, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        for (const char *array : arrays)
            names << elementName(array, i);
    }
    return names;
}

// "Text<first>" and the `count - 1` cells numbered after it.
inline QStringList numberedCells(int first, int count)
{
    QStringList names;
    for (int n = first; n < first + count; ++n)
        names << cellName(n);
    return names;
}

// What each label or cell shows, in the order named.
inline QStringList texts(const Controls &controls, const QStringList &names)
{
    QStringList all;
    for (const QString &name : names) {
        QWidget *control = controls.widget(name);
        if (auto *field = qobject_cast<QLineEdit *>(control))
            all << field->text();
        else if (auto *label = qobject_cast<QLabel *>(control))
            all << label->text();
    }
    return all;
}

inline int visibleCount(const Controls &controls, const QStringList &names)
{
    int n = 0;
    for (const QString &name : names)
        n += controls.widget(name)->isVisible();
    return n;
}

} // namespace Labels
