#pragma once

#include <QDate>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// A worksheet on paper: the screen's title and the problems now on it, each problem as the
// screen draws it. Places are the screen's own logical pixels, relative to the problem's
// top-left corner, so the sheet is laid out by the tables that lay out the screen.
struct Worksheet
{
    struct Item
    {
        enum Kind { Given, Answer, Sign, Rule };

        Kind kind = Given;
        QRectF place;
        QLineF line; // a rule's two ends
        QString text; // what a given cell or a sign shows; an answer box is always empty
        bool rightAligned = false;
        int row = -1; // an answer box: the index of the result it belongs to
    };

    struct Problem
    {
        QList<Item> items;
        // One result per graded row, written as the answer labels would show it.
        QStringList results;
        QSizeF size;
    };

    QString title; // "たし算（筆算）"
    int columns = 1; // problems side by side, as on the screen
    int places = 0; // problems the screen has room for; the sheet keeps room for as many
    QList<Problem> problems;

    bool isEmpty() const { return problems.isEmpty(); }
    // The title without the part in brackets: "たし算" of "たし算（筆算）".
    QString shortTitle() const;
    // "たし算-2026-12-22.pdf".
    QString fileName(QDate day) const;
};

// Where everything of one page goes, in millimetres from the paper's top-left corner.
struct SheetLayout
{
    // The digit boxes keep to the screen's proportions and grow to fill the page, up to this
    // many millimetres per screen pixel (a 375-twip cell is then 15 mm).
    static constexpr double largestScale = 0.6;
    static constexpr double margin = 15;

    QRectF area; // inside the margins
    QRectF title;
    QRectF nameLine;
    QRectF dateLine;
    QRectF score;
    double scale = 0; // millimetres per screen pixel
    QList<QPointF> problems; // the top-left corner of each problem
    QList<QRectF> numbers; // where each problem's number "(1)" goes

    // `printable` is the part of the paper a printer can reach, in millimetres.
    static SheetLayout of(const Worksheet &sheet, QSizeF paper, QRectF printable);
};
