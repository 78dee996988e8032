#include "common/columnscreen.h"

#include "common/keypad.h"
#include "common/numberrules.h"
#include "ui/cell.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

QString joinedText(const QList<Cell *> &cells)
{
    QString joined;
    for (const Cell *cell : cells)
        joined += cell->text();
    return joined;
}

} // namespace

ColumnScreen::ColumnScreen(const ColumnDesign &design, QWidget *parent)
    : DrillScreen(design.window, parent)
    , m_gradingCounter(design.gradingCounter)
{
    if (design.problemsFirst)
        buildUnits(this, m_controls, design.unit, design.origins, design.answerCells);
    buildControls(this, m_controls, design.fixed);
    buildControls(this, m_controls, Keypad::rows(design.keypad.x, design.keypad.y));
    if (!design.problemsFirst)
        buildUnits(this, m_controls, design.unit, design.origins, design.answerCells);

    resolve(design);
    connectKeypad(design);
    QList<QWidget *> answers;
    for (const Problem &problem : std::as_const(m_problems)) {
        for (const GradedRow &row : problem.rows)
            answers.append(row.answer);
    }
    connectShared(design.moves, answers);

    for (int m = 0; m < int(design.modes.size()); ++m) {
        const char *button = design.modes[m].button;
        connect(m_controls.button(QLatin1String(button)), &QPushButton::clicked, this,
            [this, m, button] {
                setLastMode(button);
                setProblems(m_modes[m]);
            });
    }
    connect(m_controls.button(QLatin1String(DrillControls::grade)), &QPushButton::clicked, this,
        &ColumnScreen::grade);
    if (design.resetButton) {
        connect(m_controls.button(QLatin1String(design.resetButton)), &QPushButton::clicked, this,
            &ColumnScreen::reset);
    }

    setRevealEnabled(false);
    setMarksShown(false);
    // The screen opens where the register points, so the keyboard and the keypad begin in the
    // same cell.
    if (Cell *start = selectedCell())
        start->setFocus(Qt::OtherFocusReason);
}

void ColumnScreen::resolve(const ColumnDesign &design)
{
    QList<const char *> operandNames;
    for (const Control &row : design.unit) {
        if (row.kind == Control::Cell && row.name[0] != '\0')
            operandNames.append(row.name);
    }
    // A name that is no operand is looked up as one all the same, so that it is listed among
    // the names that found no control.
    const auto places = [&](std::initializer_list<const char *> names) {
        OperandPlaces found;
        for (const char *name : names) {
            const auto place = std::find_if(operandNames.cbegin(), operandNames.cend(),
                [name](const char *operand) { return qstrcmp(operand, name) == 0; });
            if (place == operandNames.cend())
                operand(name, 0);
            else
                found.append(int(place - operandNames.cbegin()));
        }
        return found;
    };
    for (const ColumnMode &mode : design.modes) {
        const OperandPlaces drawn = places(mode.filled);
        OperandPlaces undrawn;
        for (int k = 0; k < operandNames.size(); ++k) {
            if (!drawn.contains(k))
                undrawn.append(k);
        }
        m_modes.append(Mode {drawn, undrawn, mode.tens == ColumnMode::TensAsPair});
    }
    for (const NumberCells &number : design.numbers)
        m_numbers.append(places(number));
    // The multiplier's tens and ones are read alone for the partial products, and together as
    // the multiplier; only the multiplier is an operand.
    for (int n = 0; n < m_numbers.size(); ++n) {
        const auto partOf = [this, n](const OperandPlaces &other) {
            return other.size() > m_numbers[n].size()
                && std::all_of(m_numbers[n].cbegin(), m_numbers[n].cend(),
                    [&other](int place) { return other.contains(place); });
        };
        if (std::none_of(m_numbers.cbegin(), m_numbers.cend(), partOf))
            m_operandNumbers.append(n);
    }
    m_graded = design.graded;

    const int problems = int(design.origins.size());
    const int cellsPerProblem = int(design.answerCells.size()) / problems;
    m_problems.reserve(problems);
    for (int i = 0; i < problems; ++i) {
        Problem problem;
        for (const char *name : std::as_const(operandNames))
            problem.operands.append(operand(name, i));
        for (int number : design.answerCells.subspan(i * cellsPerProblem, cellsPerProblem))
            problem.answerCells.append(m_controls.cell(cellName(number)));
        for (const GradedRowDesign &row : design.graded) {
            problem.rows.append(GradedRow {m_controls.label(elementName(row.markLabel, i)),
                m_controls.label(elementName(row.answerLabel, i))});
        }
        m_problems.append(problem);
    }
}

void ColumnScreen::connectKeypad(const ColumnDesign &design)
{
    m_register = m_controls.label(QLatin1String(design.registerLabel));

    const auto target = [this](int number, Cell *cell) {
        const QString numberText = NumberText(number);
        m_keypadTargets.append({numberText, cell});
        connect(
            cell, &Cell::clicked, this, [this, numberText] { m_register->setText(numberText); });
    };
    // The keys test the memo cells, then the answer cells problem by problem, which the
    // problems have found already.
    for (int number : design.memoCells)
        target(number, m_controls.cell(cellName(number)));
    auto number = design.answerCells.begin();
    for (const Problem &problem : std::as_const(m_problems)) {
        for (Cell *cell : problem.answerCells)
            target(*number++, cell);
    }

    for (const char *name : Keypad::digitKeys) {
        QPushButton *key = m_controls.button(QLatin1String(name));
        connect(key, &QPushButton::clicked, this, [this, digit = key->text()] {
            if (Cell *cell = selectedCell()) {
                // Exactly as if the child had typed it: at the caret, over the selection,
                // and not at all into a full cell.
                cell->insert(digit);
                cell->setFocus(Qt::OtherFocusReason);
            }
        });
    }
    connect(
        m_controls.button(QLatin1String(Keypad::clearKey)), &QPushButton::clicked, this, [this] {
            if (Cell *cell = selectedCell()) {
                cell->clear();
                cell->setFocus(Qt::OtherFocusReason);
            }
        });
}

Cell *ColumnScreen::operand(const char *name, int problem) const
{
    return m_controls.cell(elementName(name, problem));
}

Cell *ColumnScreen::selectedCell() const
{
    const QString selected = m_register->text();
    for (const auto &[numberText, cell] : m_keypadTargets) {
        if (numberText == selected)
            return cell;
    }
    return nullptr;
}

void ColumnScreen::setMarksShown(bool shown)
{
    for (const Problem &problem : std::as_const(m_problems)) {
        for (const GradedRow &row : problem.rows)
            row.mark->setVisible(shown);
    }
}

// Hides the marks and answers, empties the cells of the last attempt, draws the new operand
// digits in order and locks "こたえあわせ" until the next grading.
void ColumnScreen::setProblems(const Mode &mode)
{
    setMarksShown(false);
    for (const Problem &problem : std::as_const(m_problems)) {
        for (const GradedRow &row : problem.rows)
            row.answer->setVisible(false);
    }
    for (const Problem &problem : std::as_const(m_problems)) {
        for (int place : mode.undrawn)
            problem.operands[place]->clear();
        for (Cell *cell : problem.answerCells)
            cell->clear();
    }
    // Reseeded once, then every digit in a fixed order: one state of the generator gives one
    // set of problems.
    DrillRandom::instance().reseedFromClock();
    for (const Problem &problem : std::as_const(m_problems)) {
        for (int place : mode.drawn)
            problem.operands[place]->setText(RandomDigitText());
    }
    if (mode.tensAsPair) {
        for (int i = 0; i < problemCount(); ++i)
            redrawTensPair(i);
    }
    setRevealEnabled(false);
    tellNewProblems();
}

// Leaves "こたえあわせ" as it is, so the last grading's answers can still be looked at.
void ColumnScreen::reset()
{
    setMarksShown(false);
    for (const Problem &problem : std::as_const(m_problems)) {
        for (Cell *cell : problem.operands + problem.answerCells)
            cell->clear();
    }
    tellCleared();
}

QList<DrillScreen::Graded> ColumnScreen::gradedRows() const
{
    QList<Graded> graded;
    for (const Problem &problem : m_problems) {
        QList<double> numbers;
        for (const OperandPlaces &places : m_numbers) {
            QString digits;
            for (int place : places)
                digits += problem.operands[place]->text();
            numbers.append(LeadingValue(digits));
        }
        const QList<double> values = results(numbers);
        Q_ASSERT(values.size() == problem.rows.size());
        for (int r = 0; r < problem.rows.size(); ++r) {
            const GradedRow &row = problem.rows[r];
            graded.append({values[r], row.answer, row.mark,
                problem.answerCells.mid(m_graded[r].firstCell, m_graded[r].cellCount)});
        }
    }
    return graded;
}

QList<QStringList> ColumnScreen::operandTexts() const
{
    QList<QStringList> texts;
    for (const Problem &problem : m_problems) {
        QStringList operands;
        for (int n : m_operandNumbers) {
            QString digits;
            for (int place : m_numbers[n])
                digits += problem.operands[place]->text();
            operands.append(digits);
        }
        texts.append(operands);
    }
    return texts;
}

// Writes every row's answer label, shows the marks, and marks each row by the number its answer
// cells read.
void ColumnScreen::grade()
{
    const QList<Graded> graded = gradedRows();
    for (const Graded &g : std::as_const(graded))
        g.answer->setText(NumberText(g.value));
    for (const Graded &g : std::as_const(graded))
        g.mark->setVisible(true);
    QList<Marked> marks;
    for (const Graded &g : std::as_const(graded)) {
        // The correct value is read back from the label, so the child is held to the result
        // exactly as the label shows it.
        const std::optional<double> correct = StrictValue(g.answer->text());
        marks.append({g.mark, correct && *correct == LeadingValue(joinedText(g.cells))});
    }
    finishGrading(marks, m_gradingCounter);
}
