#include "times_table/form6.h"

#include "common/columnlooks.h"
#include "common/numberrules.h"
#include "ui/cell.h"

#include <QLabel>
#include <QPushButton>

#include <array>
#include <cmath>

namespace {

// The drill screens share their palette; only the marks of this screen are a stronger green.
constexpr Rgb markBackground = rgb(128, 255, 128);
constexpr Rgb red = ColumnLooks::red;

// clang-format off
constexpr WindowSpec form6Window { "Form6", "九九", 5910, 7590, ColumnLooks::screenBackground, "くく" };

constexpr Look field { .points = 15.75, .bold = true, .align = Align::Right };
constexpr Look sign { .points = 24, .background = ColumnLooks::screenBackground };
constexpr Look mark { .points = 21.75, .text = red, .background = markBackground, .border = true };
constexpr Look answer { .points = 15.75, .bold = true, .text = red, .background = markBackground,
                        .border = true, .align = Align::Right, .hidden = true };

// One row a × b = answer, relative to its origin.
constexpr Control row[] = {
    { Control::Cell,  "Text1",   240, 0, 855, 495, "",  field,  Spoken::name("%1ぎょうめ かけられるかず") },
    { Control::Label, "Label1", 1200, 0, 375, 495, "×", sign,   Spoken::name("かける") },
    { Control::Cell,  "Text2",  1680, 0, 975, 495, "",  field,  Spoken::name("%1ぎょうめ かけるかず") },
    { Control::Label, "Label2", 2760, 0, 375, 375, "=", sign,   Spoken::name("は") },
    { Control::Cell,  "Text3",  3240, 0, 855, 495, "",  field,  Spoken::name("%1ぎょうめ こたえ") },
    { Control::Label, "Label3", 4320, 0, 495, 495, "",  mark,   Spoken::mark("%1ぎょうめ") },
    { Control::Label, "Label4", 4920, 0, 735, 495, "",  answer, Spoken::labelled("%1ぎょうめ ただしいこたえ") },
};

constexpr Origin origins[] = {
    { 0, 600 }, { 0, 1200 }, { 0, 1800 }, { 0, 2400 }, { 0, 3000 },
    { 0, 3600 }, { 0, 4200 }, { 0, 4800 }, { 0, 5400 },
};

constexpr Control fixed[] = {
    { Control::Label,      DrillControls::title,   360,  120, 2775, 375, "ぴよまるの九九", ColumnLooks::title, Spoken::name("ぴよまるの くく") },
    { Control::Button,     DrillControls::grade,   240, 6000, 1215, 375, "さいてんする", ColumnLooks::button },
    { Control::HoldButton, DrillControls::reveal, 1560, 6000, 1215, 375, "こたえあわせ", ColumnLooks::button, ColumnLooks::reveal },
    { Control::Button,     "Command14",           2880, 6000, 1215, 375, "リセット", ColumnLooks::button },
    { Control::Button,     "Command16",           4200, 6000,  975, 375, "じかん", ColumnLooks::button },
    { Control::Label,      "Label6",               240, 6480, 3855, 375, "お母さんのための出題ヘルプ", ColumnLooks::panel, ColumnLooks::panelWords },
    { Control::Button,     "Command8",             240, 6960,  975, 375, "出題", ColumnLooks::button, Spoken::name("しゅつだい") },
    { Control::Button,     "Command9",            2280, 6960, 1695, 375, "ホームページへ", ColumnLooks::homepage },
    { Control::Button,     "Command3",            4080, 6960, 1695, 375, "かけ算にもどる", ColumnLooks::button, Spoken::name("かけざんに もどる") },
};

// The times-table screen is a dead end on purpose: the child can only go back, never end.
constexpr Navigation moves[] = {
    { "Command3",  Navigation::Move, Screen::Form1 },
    { "Command16", Navigation::ShowTimer },
    { "Command9",  Navigation::OpenHomepage },
};
// clang-format on

static_assert(std::size(origins) == Form6::rowCount);

// QLabel::clear() does not tell a screen reader that the text went, so it would go on
// announcing the mark of the last grading on an empty row.
void clearLabel(QLabel *label)
{
    label->setText(QString());
}

} // namespace

Form6::Form6(QWidget *parent)
    : DrillScreen(form6Window, parent)
{
    // Rows first, so that Tab walks the fields row by row before it reaches the buttons.
    buildUnits(this, m_controls, row, origins);
    buildControls(this, m_controls, fixed);

    QList<QWidget *> answers;
    for (int i = 0; i < rowCount; ++i) {
        m_rows[i] = {m_controls.cell(elementName("Text1", i)),
            m_controls.cell(elementName("Text2", i)), m_controls.cell(elementName("Text3", i)),
            m_controls.label(elementName("Label3", i)), m_controls.label(elementName("Label4", i))};
        answers.append(m_rows[i].answer);
    }
    connectShared(moves, answers);

    connect(m_controls.button(QStringLiteral("Command8")), &QPushButton::clicked, this, [this] {
        setLastMode("Command8");
        setProblems();
    });
    connect(m_controls.button(QLatin1String(DrillControls::grade)), &QPushButton::clicked, this,
        &Form6::grade);
    connect(
        m_controls.button(QStringLiteral("Command14")), &QPushButton::clicked, this, &Form6::reset);

    setRevealEnabled(false);
    // Typing starts in the first answer field.
    m_rows[0].given->setFocus(Qt::OtherFocusReason);
}

void Form6::setProblems()
{
    // Every a is read before any is written: a parent may have typed anything into them, and a
    // press must either step the whole table or none of it. When some a cannot be read, the
    // press starts the drill over with the table of 1, as on a fresh screen.
    std::array<double, rowCount> values {};
    bool readable = !m_rows[0].a->text().isEmpty();
    for (int i = 0; i < rowCount && readable; ++i) {
        const std::optional<double> value = multiplicand(i);
        readable = value.has_value();
        values[i] = value.value_or(0);
    }

    if (readable) {
        for (int i = 0; i < rowCount; ++i)
            m_rows[i].a->setText(NumberText(values[i] + 1));
    } else {
        fillFirstTable();
    }

    // Row 0 alone decides, by what it now shows: the table after 9 is the table of 1.
    if (StrictValue(m_rows[0].a->text()).value_or(0) > 9) {
        for (const Row &row : m_rows)
            row.a->setText(QStringLiteral("1"));
    }

    for (const Row &row : m_rows)
        clearLabel(row.mark);
    setRevealEnabled(false);
    tellNewProblems(m_rows[0].a->text());
}

void Form6::fillFirstTable()
{
    for (const Row &row : m_rows)
        row.a->setText(QStringLiteral("1"));
    for (int i = 0; i < rowCount; ++i)
        m_rows[i].b->setText(NumberText(i + 1));
}

// The a of a row as a number to step from, or nothing when the text is not a whole number.
// "NaN" reads strictly (it is what a product outside any range is written as), but a row
// cannot step from it, so it counts as unreadable like any other word.
std::optional<double> Form6::multiplicand(int row) const
{
    const std::optional<double> value = StrictValue(m_rows[row].a->text());
    if (!value || std::isnan(*value))
        return std::nullopt;
    return value;
}

QList<DrillScreen::Graded> Form6::gradedRows() const
{
    QList<Graded> graded;
    for (const Row &row : m_rows) {
        graded.append({LeadingValue(row.a->text()) * LeadingValue(row.b->text()), row.answer,
            row.mark, {row.given}});
    }
    return graded;
}

QList<QStringList> Form6::operandTexts() const
{
    QList<QStringList> texts;
    for (const Row &row : m_rows)
        texts.append({row.a->text(), row.b->text()});
    return texts;
}

void Form6::grade()
{
    for (const Graded &row : gradedRows())
        row.answer->setText(NumberText(row.value));
    // The child's answer must read exactly as the product is written: a leading zero, a blank
    // or full-width digits make it wrong.
    QList<Marked> marks;
    for (const Row &row : m_rows)
        marks.append({row.mark, row.answer->text() == row.given->text()});
    finishGrading(marks, "もん");
}

void Form6::reset()
{
    for (Cell *Row::*field : {&Row::a, &Row::b, &Row::given}) {
        for (const Row &row : m_rows)
            (row.*field)->clear();
    }
    for (QLabel *Row::*label : {&Row::mark, &Row::answer}) {
        for (const Row &row : m_rows)
            clearLabel(row.*label);
    }
    setRevealEnabled(false);
    tellCleared();
}
