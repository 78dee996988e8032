#pragma once

#include "common/drillscreen.h"

#include <QList>

#include <initializer_list>
#include <span>

class Cell;
class QLabel;

// One shape of problem: its mode button and the operand cells it fills in every problem, in
// the order of drawing.
struct ColumnMode
{
    // TensAsPair: two-digit minus two-digit, whose tens are drawn again as a pair with a
    // difference that is not negative, once every other digit has been drawn.
    enum Tens { TensAsDrawn, TensAsPair };

    const char *button;
    std::initializer_list<const char *> filled;
    Tens tens = TensAsDrawn;
};

// One graded row of a problem: the mark and answer label arrays it is written into, and which
// of the problem's answer cells it reads, most significant first.
struct GradedRowDesign
{
    const char *markLabel;
    const char *answerLabel;
    int firstCell;
    int cellCount;
};

// A number a problem is graded on: the operand cells it is read from, most significant first.
using NumberCells = std::initializer_list<const char *>;

// A column screen as the design gives it. The unit's named cells are its operands; its rows
// without a name are the answer cells, numbered by `answerCells` problem by problem.
struct ColumnDesign
{
    WindowSpec window;
    std::span<const Control> fixed;
    // Where the keypad's "1" stands.
    Origin keypad;
    std::span<const Control> unit;
    std::span<const Origin> origins;
    std::span<const int> answerCells;
    std::span<const GradedRowDesign> graded;
    std::span<const NumberCells> numbers;
    std::span<const ColumnMode> modes;
    std::span<const Navigation> moves;
    // The hidden label that holds the number of the cell clicked last.
    const char *registerLabel;
    // Cells outside the problems that the keypad writes into as well, tested before the answers.
    std::span<const int> memoCells = {};
    // Clears the problems and the marks, not the answers "こたえあわせ" shows.
    const char *resetButton = nullptr;
    // Builds the problems before the fixed controls, so that Tab walks them first.
    bool problemsFirst = false;
    // What a screen reader counts the graded rows in when it tells the result.
    const char *gradingCounter = "もん";
};

// What the three column screens share: answer cells known by their cell numbers, the hidden
// register of the cell clicked last, the keypad that writes into it, "こたえあわせ" showing the
// answer labels while held, and the steps of problem setting and grading. A screen adds its
// grading formula.
class ColumnScreen : public DrillScreen
{
    Q_OBJECT
protected:
    explicit ColumnScreen(const ColumnDesign &design, QWidget *parent = nullptr);

public:
    QList<Graded> gradedRows() const override;
    QList<QStringList> operandTexts() const override;

protected:
    // The correct value of each graded row of a problem, from the problem's numbers in the
    // order of the design's `numbers`.
    virtual QList<double> results(std::span<const double> numbers) const = 0;
    // Called for every problem once all digits of a new set are drawn, in a TensAsPair mode.
    virtual void redrawTensPair(int /*problem*/) { }

    int problemCount() const { return int(m_problems.size()); }
    // The operand cell `name` of problem `problem`; for use while the screen is built.
    Cell *operand(const char *name, int problem) const;

private:
    // Places in a problem's operand cells, which are in the order of the unit table.
    using OperandPlaces = QList<int>;
    struct GradedRow
    {
        QLabel *mark = nullptr;
        QLabel *answer = nullptr;
    };
    struct Problem
    {
        QList<Cell *> operands;
        QList<Cell *> answerCells;
        QList<GradedRow> rows;
    };
    // The operands a mode draws, in order, and those it leaves empty.
    struct Mode
    {
        OperandPlaces drawn;
        OperandPlaces undrawn;
        bool tensAsPair;
    };

    void resolve(const ColumnDesign &design);
    void connectKeypad(const ColumnDesign &design);
    void setProblems(const Mode &mode);
    void reset();
    void grade();
    void setMarksShown(bool shown);
    Cell *selectedCell() const;

    QList<Problem> m_problems;
    QList<Mode> m_modes;
    QList<OperandPlaces> m_numbers;
    // The numbers written down as the problem's operands: those not read as part of another.
    QList<int> m_operandNumbers;
    std::span<const GradedRowDesign> m_graded;
    QLabel *m_register = nullptr;
    const char *m_gradingCounter = "もん";
    QList<std::pair<QString, Cell *>> m_keypadTargets;
};
