#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <memory>

class QWidget;

// What a built window holds, widget by widget: the kind, place, caption and whether it starts
// hidden, in stacking order. It is what a plain Qt twin of the window needs, and nothing of the
// window's own looks or logic.
struct Census
{
    enum Kind { LineEdit, Label, PushButton, GroupBox, Line, Other, KindCount };

    struct Item
    {
        Kind kind;
        QRect geometry;
        bool hidden;
        QString text;
    };

    QString title;
    QSize size;
    QList<Item> items;

    static Census of(const QWidget *window);
    int count(Kind kind) const;
    static const char *kindName(Kind kind);

    // One line of text, for handing a census to a child process.
    QString toString() const;
    static Census fromString(const QString &text);

    // The plain twin: a QWidget window of the same size with the same kinds of stock Qt
    // widgets in the same places, with Qt's default style, fonts and colours, no signal
    // connections and no lookup tables. A line is a QFrame line.
    std::unique_ptr<QWidget> buildPlainWindow() const;
};

// Several windows (the program starts with two), separated by '|'.
QString censusListToString(const QList<Census> &list);
QList<Census> censusListFromString(const QString &text);
