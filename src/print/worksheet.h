#pragma once

#include <QDate>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// A worksheet on paper: the screen's title and the problems now on it, each as the numbers
// grading reads from its cells, so the paper and its answer page can never disagree.
struct Worksheet
{
    enum class Kind { Addition, Subtraction, Multiplication, TimesTable };

    struct Problem
    {
        int number = 0; // as on the screen, from 1
        // Each operand as grading reads it, in plain digits ("47", "6"); none when its cells
        // hold what grading does not read as those digits (full-width digits, kanji, "&H", a
        // number too long for its columns), and the problem is left off the sheet.
        QStringList operands;
        // One result per row a child writes, as the answer labels write them; a multiplication
        // by a one-digit number has its product alone, two digits first the two partial
        // products.
        QStringList results;

        bool readable() const { return !operands.isEmpty(); }
    };

    Kind kind = Kind::Addition;
    QString title; // "たし算（筆算）"
    int places = 0; // problems the screen has room for
    QList<Problem> problems; // every problem set on the screen, in its order

    // No problem that the sheet can show.
    bool isEmpty() const;
    // The numbers of the problems left off.
    QList<int> leftOff() const;
    // The title without the part in brackets: "たし算" of "たし算（筆算）".
    QString shortTitle() const;
    // "たし算-2026-12-22.pdf".
    QString fileName(QDate day) const;
};

// What a child writes in a column problem: the digits given, the boxes for the answer, the
// dotted slots for a carried or borrowed digit, the sign and the rules, in millimetres from
// the paper's corner.
struct DrawnProblem
{
    struct Digit
    {
        QRectF place;
        QString text; // empty: a box for the child's digit
    };

    int number = 0;
    QRectF numberPlace;
    QList<Digit> given;
    // The boxes of each result row, left to right; the results go in right-aligned.
    QList<QList<QRectF>> answers;
    QList<QRectF> carries; // the dotted slots
    QRectF sign;
    QString signText; // "+", "−" (U+2212), "×"
    int signAfter = 0; // the given digits that come before the sign when read
    QList<QLineF> rules;
    QRectF equals; // the times table's "="
    // Where a negative result's minus sign goes on the answer page, left of its boxes.
    QList<QRectF> resultSigns;
};

// Where everything of one page goes, in millimetres from the paper's top-left corner.
struct SheetLayout
{
    // The digit boxes are as wide as this at most, and five sixths as wide as they are tall.
    static constexpr double largestBox = 15;
    static constexpr double margin = 15;

    QRectF area; // inside the margins
    QRectF title;
    QRectF nameLine;
    QRectF dateLine;
    QRectF score;
    QRectF note; // the answer page's line about the problems left off
    double box = 0; // the width of a digit box
    QList<DrawnProblem> problems; // the readable problems, in order

    // `printable` is the part of the paper a printer can reach, in millimetres.
    static SheetLayout of(const Worksheet &sheet, QSizeF paper, QRectF printable);
};
