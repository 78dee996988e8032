#include "columnscreen.h"

#include "keypad.h"
#include "numberrules.h"
#include "ui/cell.h"
#include "ui/holdbutton.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

void ColumnScreen::connectColumnControls(
    const char *registerLabel, std::span<const int> keypadOrder, const QStringList &answerLabels)
{
    m_register = m_controls.label(QLatin1String(registerLabel));
    Q_ASSERT(m_register);

    for (int number : keypadOrder) {
        Cell *cell = m_controls.cell(cellName(number));
        Q_ASSERT(cell);
        m_keypadTargets.append({NumberText(number), cell});
        connect(cell, &Cell::clicked, this, [this, number] { select(number); });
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

    HoldButton *reveal = m_controls.holdButton(QStringLiteral("Command2"));
    connect(
        reveal, &HoldButton::held, this, [this, answerLabels] { setShown(answerLabels, true); });
    connect(
        reveal, &HoldButton::letGo, this, [this, answerLabels] { setShown(answerLabels, false); });
}

void ColumnScreen::select(int cellNumber)
{
    m_register->setText(NumberText(cellNumber));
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

QString ColumnScreen::text(const QString &cellName) const
{
    return m_controls.cell(cellName)->text();
}

QString ColumnScreen::joinedText(const QStringList &cellNames) const
{
    QString joined;
    for (const QString &name : cellNames)
        joined += text(name);
    return joined;
}

void ColumnScreen::setShown(const QStringList &names, bool shown)
{
    for (const QString &name : names)
        m_controls.widget(name)->setVisible(shown);
}

void ColumnScreen::empty(const QStringList &cellNames)
{
    for (const QString &name : cellNames)
        m_controls.cell(name)->clear();
}

void ColumnScreen::fillWithRandomDigits(const QStringList &cellNames)
{
    DrillRandom::instance().reseedFromClock();
    for (const QString &name : cellNames)
        m_controls.cell(name)->setText(RandomDigitText());
}

void ColumnScreen::setRevealEnabled(bool enabled)
{
    m_controls.button(QStringLiteral("Command2"))->setEnabled(enabled);
}

void ColumnScreen::connectModes(
    std::span<const Mode> modes, const std::function<void(const Mode &)> &setProblems)
{
    for (const Mode &mode : modes) {
        connect(m_controls.button(QLatin1String(mode.button)), &QPushButton::clicked, this,
            [setProblems, &mode] { setProblems(mode); });
    }
}

void ColumnScreen::setNewProblems(
    const QStringList &hidden, const QStringList &emptied, const QStringList &drawn)
{
    setShown(hidden, false);
    empty(emptied);
    fillWithRandomDigits(drawn);
    setRevealEnabled(false);
}

void ColumnScreen::grade(const QList<GradedRow> &rows)
{
    for (const GradedRow &row : rows)
        m_controls.label(row.answerLabel)->setText(NumberText(row.value));
    for (const GradedRow &row : rows)
        m_controls.label(row.markLabel)->setVisible(true);
    for (const GradedRow &row : rows) {
        // The correct value is read back from the label, so the child is held to the result
        // exactly as the label shows it.
        const std::optional<double> correct
            = StrictValue(m_controls.label(row.answerLabel)->text());
        const double given = LeadingValue(joinedText(row.answerCells));
        const bool right = correct && *correct == given;
        m_controls.label(row.markLabel)->setText(right ? QStringLiteral("○") : QStringLiteral("×"));
    }
    setRevealEnabled(true);
}

QStringList elementNames(const char *arrayName, int first, int last)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names.append(elementName(arrayName, i));
    return names;
}

QStringList cellNames(std::span<const int> numbers)
{
    QStringList names;
    for (int n : numbers)
        names.append(cellName(n));
    return names;
}

QStringList cellNames(std::initializer_list<int> numbers)
{
    return cellNames(std::span<const int>(numbers.begin(), numbers.size()));
}

QStringList cellNames(int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names.append(cellName(n));
    return names;
}

QStringList drawnCells(const ColumnScreen::Mode &mode, int problem)
{
    QStringList names;
    for (const char *array : mode.filled)
        names.append(elementName(array, problem));
    return names;
}

QStringList unfilledCells(
    const ColumnScreen::Mode &mode, std::initializer_list<const char *> operands, int problem)
{
    QStringList names;
    for (const char *array : operands) {
        if (std::find_if(mode.filled.begin(), mode.filled.end(),
                [array](const char *filled) { return qstrcmp(filled, array) == 0; })
            == mode.filled.end())
            names.append(elementName(array, problem));
    }
    return names;
}
