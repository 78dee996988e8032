/*
 * Lays out six column subtractions as constant tables and supplies the arithmetic for them. The
 * tables meet in `design`, which the constructor hands to `ColumnScreen`; they refer to controls
 * by name, so a control renamed in one table must be renamed in each table that uses it. The base
 * class passes the operands back to `results` as numbers and gets the difference to grade against.
 * `redrawTensPair` writes through cell pointers that the constructor collects once the base is
 * built.
 */
#include "subtraction/form2.h"

#include "common/columnlooks.h"
#include "common/numberrules.h"
#include "subtraction/tenspair.h"
#include "ui/cell.h"

using namespace ColumnLooks;

namespace {

// Width, then height. The controls nearly fill it: Frame2 ends at 7440 + 1695 = 9135 of 9315, and
// Command3 at 5760 + 375 = 6135 of 6210.
constexpr WindowSpec form2Window {
    "Form2", "引き算(筆算）", 9315, 6210, screenBackground, "ひきざん ひっさん"};

constexpr Look mark = markLabel(15.75);
constexpr Look answer = answerLabel(12);

// clang-format off

// One problem, relative to its origin. The rows without a name are the answer cells
// (hundreds, tens, ones), named by their cell numbers.
constexpr Control unit[] = {
    { Control::Cell,  "Text1",     0,    0,  375, 450, "",       cell,   Spoken::name("%1もんめ うえのかず ひゃくのくらい") },
    { Control::Cell,  "Text2",   480,    0,  375, 450, "",       cell,   Spoken::name("%1もんめ うえのかず じゅうのくらい") },
    { Control::Cell,  "Text3",   960,    0,  375, 450, "",       cell,   Spoken::name("%1もんめ うえのかず いちのくらい") },
    { Control::Label, "Label7",    0,  480,  375, 450, "-",      sign,   Spoken::name("ひく") },
    { Control::Cell,  "Text4",   480,  480,  375, 450, "",       cell,   Spoken::name("%1もんめ したのかず じゅうのくらい") },
    { Control::Cell,  "Text5",   960,  480,  375, 450, "",       cell,   Spoken::name("%1もんめ したのかず いちのくらい") },
    { Control::Line,  "Line1",     0,  960, 1320, 960, "",       rule },
    { Control::Cell,  "",          0, 1080,  375, 450, "",       cell,   Spoken::name("%1もんめ こたえ ひゃくのくらい") },
    { Control::Cell,  "",        480, 1080,  375, 450, "",       cell,   Spoken::name("%1もんめ こたえ じゅうのくらい") },
    { Control::Cell,  "",        960, 1080,  375, 450, "",       cell,   Spoken::name("%1もんめ こたえ いちのくらい") },
    { Control::Label, "Label8", 1440,    0,  495, 375, "Label8", mark,   Spoken::mark("%1もんめ") },
    { Control::Label, "Label9", 1440, 1200,  735, 375, "Label9", answer, Spoken::labelled("%1もんめ ただしいこたえ") },
};

// Added to the positions in `unit`: Text5 of the fifth problem stands at 2640 + 960 = 3600 across
// and 2640 + 480 = 3120 down. The order is the problems' order, so entry k here belongs with row k
// of `answerCells`, and both need the same number of entries.
constexpr Origin origins[] = {
    { 240, 720 }, { 2640, 720 }, { 4920, 720 }, { 240, 2640 }, { 2640, 2640 }, { 4920, 2640 },
};

// Hundreds, tens and ones of each problem.
constexpr int answerCells[6][3] = {
    { 9, 6, 7 }, { 10, 15, 20 }, { 11, 16, 21 }, { 12, 17, 22 }, { 13, 18, 23 }, { 14, 19, 24 },
};

// Line2 and Line3 run below the two rows of problems. A problem reaches 1200 + 375 = 1575 down, at
// Label9, so the rows end at 2295 and 4215, just above the lines at 2400 and 4320. A taller `unit`
// or a lower origin would cross them.
constexpr Control fixed[] = {
    { Control::Label,      DrillControls::title,   240,  120, 3495,  375, "ぴよまるのひき算（筆算）", title, Spoken::name("ぴよまるの ひきざん ひっさん") },
    { Control::Label,      "Label1",              3960,  120,  615,  255, "7", registerLabel, Spoken::silent() },
    { Control::Line,       "Line2",                120, 2400, 7080, 2400, "", thinLine },
    { Control::Line,       "Line3",                120, 4320, 7080, 4320, "", thinLine },
    { Control::Label,      "Label6",               120, 4440, 4455,  855, "お母さんのための出題ヘルプ", panel, panelWords },
    { Control::Button,     "Command5",             240, 4800,  975,  375, "2桁-1桁", button, Spoken::name("2けた ひく 1けた") },
    { Control::Button,     "Command8",            1320, 4800,  975,  375, "3桁-2桁", button, Spoken::name("3けた ひく 2けた") },
    { Control::Button,     "Command4",            2400, 4800,  975,  375, "2桁-2桁", button, Spoken::name("2けた ひく 2けた") },
    { Control::Button,     DrillControls::grade,   120, 5400, 1215,  375, "さいてんする", button },
    { Control::HoldButton, DrillControls::reveal, 1440, 5400, 1215,  375, "こたえあわせ", button, reveal },
    { Control::Button,     "Command14",           2760, 5400, 1215,  375, "リセット", button },
    { Control::Button,     "Command16",           4080, 5400,  975,  375, "じかん", button },
    { Control::Frame,      "Frame1",              5400, 4440, 1575, 1215, "移動", frame, movesWords },
    { Control::Button,     "Command6",            5640, 4680, 1215,  375, "たし算に行く", navigation, Spoken::name("たしざんに いく") },
    { Control::Button,     "Command13",           5640, 5160, 1215,  375, "かけ算に行く", navigation, Spoken::name("かけざんに いく") },
    { Control::Button,     "Command3",            5640, 5760, 1335,  375, "終わる", button, endWords },
    { Control::Button,     "Command9",            7440, 4560, 1575,  495, "ホームページへ", homepage },
    { Control::Frame,      "Frame2",              7440, 1920, 1695, 2295, "入力の補助だよ！", keypadFrame, keypadWords },
};

// Buttons that leave the problems alone; those that set problems are in `modes`, and Command14 is
// named in `design`.
constexpr Navigation moves[] = {
    { "Command6",  Navigation::Move, Screen::Form3 },
    { "Command13", Navigation::Move, Screen::Form1 },
    { "Command16", Navigation::ShowTimer },
    { "Command9",  Navigation::OpenHomepage },
    { "Command3",  Navigation::End },
};

// The three shapes of problem: which operand cells each problem gets, in the order of drawing.
constexpr ColumnMode modes[] = {
    { "Command5", { "Text2", "Text3", "Text5" } },
    { "Command8", { "Text1", "Text2", "Text3", "Text4", "Text5" } },
    { "Command4", { "Text2", "Text3", "Text4", "Text5" }, ColumnMode::TensAsPair },
};

// One graded row per problem, which is why `results` returns a single value.
constexpr GradedRowDesign graded[] = { { "Label8", "Label9", 0, 3 } };

// Indexes into `numbers` and into the span `results` receives, so the two orders must change
// together.
enum Number { minuend, subtrahend };
constexpr NumberCells numbers[] = { { "Text1", "Text2", "Text3" }, { "Text4", "Text5" } };

// clang-format on

constexpr ColumnDesign design {
    .window = form2Window,
    .fixed = fixed,
    .keypad = {              7560,                       2160},
    .unit = unit,
    .origins = origins,
    .answerCells = {&answerCells[0][0], std::size(answerCells) * 3},
    .graded = graded,
    .numbers = numbers,
    .modes = modes,
    .moves = moves,
    .registerLabel = "Label1",
    .resetButton = "Command14",
};

} // namespace

Form2::Form2(QWidget *parent)
    : ColumnScreen(design, parent)
{
    // `m_tens[i]` belongs to problem i, counted from 0, the index `redrawTensPair` uses.
    for (int i = 0; i < problemCount(); ++i)
        m_tens.append(std::pair(operand("Text2", i), operand("Text4", i)));
}

// With 52 above 38 this gives 14. The order is kept even when the upper number is smaller, so 12
// above 34 gives -22.
QList<double> Form2::results(std::span<const double> n) const
{
    return {n[minuend] - n[subtrahend]};
}

// Replaces both tens digits together and leaves the ones alone. A greater upper tens digit is
// enough to keep the result positive whatever the ones are: the closest case is like 40 - 39 = 1,
// while equal tens could give 41 - 48.
void Form2::redrawTensPair(int problem)
{
    const TensPair tens = drawTensPair([] { return RandomDigitText(); });
    m_tens[problem].first->setText(tens.minuend);
    m_tens[problem].second->setText(tens.subtrahend);
}
