#pragma once

#include <QFont>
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
        QFont font; // as the widget resolves it; only the screen-font twin uses it
    };

    QString title;
    QSize size;
    QFont font; // the window's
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
    //
    // With `screenFonts` the twin is an extra reference and no longer the plain one: the window
    // and every widget whose font differs from it get the font the program's widget has, so
    // that the cost of the design's faces and sizes (font engines, glyphs) is on both sides.
    // Still no colours, frames, names, accessibility or logic.
    enum FontChoice { DefaultFonts, ScreenFonts };
    std::unique_ptr<QWidget> buildPlainWindow(FontChoice fonts = DefaultFonts) const;
};

// Several windows (the program starts with two), separated by '|'.
QString censusListToString(const QList<Census> &list);
QList<Census> censusListFromString(const QString &text);
