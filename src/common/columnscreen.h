#pragma once

#include "drillscreen.h"

#include <QStringList>

#include <functional>

class Cell;
class QLabel;

// What the three column screens share: answer cells known by their cell numbers, the hidden
// register of the cell clicked last, the keypad that writes into it, "こたえあわせ" (Command2)
// showing the answer labels while held, and the steps of problem setting and grading.
class ColumnScreen : public DrillScreen
{
    Q_OBJECT
public:
    // One graded row: the correct value, the answer label it is written into, the mark label,
    // and the answer cells read together, most significant first.
    struct GradedRow
    {
        double value;
        QString answerLabel;
        QString markLabel;
        QStringList answerCells;
    };

    // One shape of problem: its mode button and the operand cell arrays it fills in every
    // problem, in the order of drawing.
    struct Mode
    {
        const char *button;
        std::initializer_list<const char *> filled;
    };

protected:
    using DrillScreen::DrillScreen;

    // Connects the cells, keypad and "こたえあわせ" once the controls are built. The keypad keys
    // test the cells in `keypadOrder`; `answerLabels` are what "こたえあわせ" shows.
    void connectColumnControls(const char *registerLabel, std::span<const int> keypadOrder,
        const QStringList &answerLabels);

    QString text(const QString &cellName) const;
    QString joinedText(const QStringList &cellNames) const;
    void setShown(const QStringList &names, bool shown);
    void empty(const QStringList &cellNames);
    // Reseeds once, then gives every cell, in order, a fresh random digit.
    void fillWithRandomDigits(const QStringList &cellNames);
    void setRevealEnabled(bool enabled);
    // Every mode button runs `setProblems` with its mode.
    void connectModes(
        std::span<const Mode> modes, const std::function<void(const Mode &)> &setProblems);
    // What every mode button does, in this order: hide the marks and answers, empty the cells
    // of the last attempt, draw the new operand digits in order, lock "こたえあわせ" until the
    // next grading.
    void setNewProblems(
        const QStringList &hidden, const QStringList &emptied, const QStringList &drawn);
    // Writes every row's answer label, shows the marks, marks each row "○" or "×" by the
    // number its answer cells read, and enables "こたえあわせ".
    void grade(const QList<GradedRow> &rows);

private:
    void select(int cellNumber);
    Cell *selectedCell() const;

    QLabel *m_register = nullptr;
    QList<std::pair<QString, Cell *>> m_keypadTargets;
};

// The names of a control array's elements first..last.
QStringList elementNames(const char *arrayName, int first, int last);
// "Text<n>" for each cell number.
QStringList cellNames(std::span<const int> numbers);
QStringList cellNames(std::initializer_list<int> numbers);
// "Text<n>" for the cell numbers first..last.
QStringList cellNames(int first, int last);
// The operand cells of problem `problem` that `mode` fills, in the order of drawing.
QStringList drawnCells(const ColumnScreen::Mode &mode, int problem);
// The operand cells of problem `problem` among `operands` that `mode` leaves empty.
QStringList unfilledCells(
    const ColumnScreen::Mode &mode, std::initializer_list<const char *> operands, int problem);
