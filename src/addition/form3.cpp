/*
 * Describes the column addition screen as constant tables and supplies its one piece of
 * arithmetic, the sum. The tables meet in design, which the constructor hands to ColumnScreen, and
 * results() gives that base class the right answer for a pair of operands. The tables refer to
 * controls by name, so a control renamed in unit or fixed must be renamed in graded, numbers,
 * modes, moves and registerLabel wherever it appears there.
 */
#include "addition/form3.h"

#include "common/columnlooks.h"

using namespace ColumnLooks;

namespace {

// Controls have to fit inside this size: Frame2 reaches 7440 + 1695 = 9135 across, and Command3
// reaches 5760 + 375 = 6135 down.
constexpr WindowSpec form3Window {
    "Form3", "足し算(筆算）", 9375, 6240, screenBackground, "たしざん ひっさん"};

constexpr Look mark = markLabel(14.25);
constexpr Look answer = answerLabel(14.25);

// clang-format off
// One problem, relative to its origin. The rows without a name are the answer cells
// (hundreds, tens, ones), named by their cell numbers.
constexpr Control unit[] = {
    { Control::Cell,   "Text1",  480,    0,  375, 450, "",  cell,   Spoken::name("%1もんめ うえのかず じゅうのくらい") },
    { Control::Cell,   "Text2",  960,    0,  375, 450, "",  cell,   Spoken::name("%1もんめ うえのかず いちのくらい") },
    { Control::Label,  "Label7",   0,  480,  375, 450, "+", sign,   Spoken::name("たす") },
    { Control::Cell,   "Text3",  480,  480,  375, 450, "",  cell,   Spoken::name("%1もんめ したのかず じゅうのくらい") },
    { Control::Cell,   "Text4",  960,  480,  375, 450, "",  cell,   Spoken::name("%1もんめ したのかず いちのくらい") },
    { Control::Line,   "Line1",    0,  960, 1320, 960, "",  rule },
    { Control::Cell,   "",         0, 1080,  375, 495, "",  cell,   Spoken::name("%1もんめ こたえ ひゃくのくらい") },
    { Control::Cell,   "",       480, 1080,  375, 495, "",  cell,   Spoken::name("%1もんめ こたえ じゅうのくらい") },
    { Control::Cell,   "",       960, 1080,  375, 495, "",  cell,   Spoken::name("%1もんめ こたえ いちのくらい") },
    { Control::Label,  "Label8", 1440,   0,  495, 375, "",  mark,   Spoken::mark("%1もんめ") },
    { Control::Label,  "Label9", 1440, 1200, 735, 375, "",  answer, Spoken::labelled("%1もんめ ただしいこたえ") },
};

// Each origin is added to the unit's coordinates: Text4 of the fifth problem lies at 2640 + 960 =
// 3600 across and 2640 + 480 = 3120 down. A unit is 1575 deep, so the two rows end at 2295 and
// 4215, just above Line2 at 2400 and Line3 at 4320. Another origin needs another row in
// answerCells.
constexpr Origin origins[] = {
    { 240, 720 }, { 2640, 720 }, { 4920, 720 }, { 240, 2640 }, { 2640, 2640 }, { 4920, 2640 },
};

// Hundreds, tens and ones of each problem.
constexpr int answerCells[6][3] = {
    { 8, 5, 6 }, { 9, 14, 19 }, { 10, 15, 20 }, { 11, 16, 21 }, { 12, 17, 22 }, { 13, 18, 23 },
};

// Placed once, in window coordinates, unlike the controls of unit. Label6 encloses the four
// buttons that modes lists, and Frame1 the two that lead to other drills, so moving a panel means
// moving its buttons too. The keypad's origin in design likewise lies inside Frame2.
constexpr Control fixed[] = {
    { Control::Label,      DrillControls::title,   240,  120, 3495,  375, "ぴよまるのたし算（筆算）", title, Spoken::name("ぴよまるの たしざん ひっさん") },
    { Control::Label,      "Label1",              4080,  240,  735,  255, "6", registerLabel, Spoken::silent() },
    { Control::Line,       "Line2",                120, 2400, 7080, 2400, "", thinLine },
    { Control::Line,       "Line3",                120, 4320, 7080, 4320, "", thinLine },
    { Control::Label,      "Label6",               120, 4440, 4455,  855, "お母さんのための出題ヘルプ", panel, panelWords },
    { Control::Button,     "Command5",             240, 4800,  975,  375, "1桁+1桁", button, Spoken::name("1けた たす 1けた") },
    { Control::Button,     "Command8",            1320, 4800,  975,  375, "1桁+2桁", button, Spoken::name("1けた たす 2けた") },
    { Control::Button,     "Command7",            2400, 4800,  975,  375, "2桁+1桁", button, Spoken::name("2けた たす 1けた") },
    { Control::Button,     "Command4",            3480, 4800,  975,  375, "2桁+2桁", button, Spoken::name("2けた たす 2けた") },
    { Control::Button,     DrillControls::grade,   120, 5400, 1215,  375, "さいてんする", button },
    { Control::HoldButton, DrillControls::reveal, 1440, 5400, 1215,  375, "こたえあわせ", button, reveal },
    { Control::Button,     "Command16",           2760, 5400,  975,  375, "じかん", button },
    { Control::Frame,      "Frame1",              4680, 4440, 1575, 1215, "移動", frame, movesWords },
    { Control::Button,     "Command6",            4920, 4680, 1215,  375, "ひき算に行く", navigation, Spoken::name("ひきざんに いく") },
    { Control::Button,     "Command13",           4920, 5160, 1215,  375, "かけ算に行く", navigation, Spoken::name("かけざんに いく") },
    { Control::Button,     "Command3",            4920, 5760, 1215,  375, "終わる", button, endWords },
    { Control::Button,     "Command9",            6600, 4560, 1575,  495, "ホームページへ", homepage },
    { Control::Frame,      "Frame2",              7440, 2040, 1695, 2295, "入力の補助だよ！", keypadFrame, keypadWords },
};

// Buttons of fixed that are absent here are either in modes or named by a DrillControls constant.
// Shell::openHomepage() also looks up "Command9" by name to learn where the button is, so renaming
// it must reach there as well.
constexpr Navigation moves[] = {
    { "Command6",  Navigation::Move, Screen::Form2 },
    { "Command13", Navigation::Move, Screen::Form1 },
    { "Command16", Navigation::ShowTimer },
    { "Command9",  Navigation::OpenHomepage },
    { "Command3",  Navigation::End },
};

// The four shapes of problem: which operand cells each problem gets, in the order of drawing.
constexpr ColumnMode modes[] = {
    { "Command5", { "Text2", "Text4" } },
    { "Command7", { "Text1", "Text2", "Text4" } },
    { "Command8", { "Text2", "Text3", "Text4" } },
    { "Command4", { "Text1", "Text2", "Text3", "Text4" } },
};

// One entry, because a problem has a single answer row and results() returns a single value.
constexpr GradedRowDesign graded[] = { { "Label8", "Label9", 0, 3 } };

// These are the positions of the two operands in numbers, and results() indexes its span with
// them, so both must keep the same order.
enum Number { upperNumber, lowerNumber };
// Tens cell first, then ones: 4 in Text1 and 7 in Text2 make 47.
constexpr NumberCells numbers[] = { { "Text1", "Text2" }, { "Text3", "Text4" } };

// clang-format on

constexpr ColumnDesign design {
    .window = form3Window,
    .fixed = fixed,
    .keypad = {              7560,                       2280},
    .unit = unit,
    .origins = origins,
    .answerCells = {&answerCells[0][0], std::size(answerCells) * 3},
    .graded = graded,
    .numbers = numbers,
    .modes = modes,
    .moves = moves,
    .registerLabel = "Label1",
};

} // namespace

Form3::Form3(QWidget *parent)
    : ColumnScreen(design, parent)
{ }

// Needs both operands in n, as the indexing is unchecked. 47 and 85 give 132; the largest sum, 99
// + 99 = 198, still fits the three answer cells.
QList<double> Form3::results(std::span<const double> n) const
{
    return {n[upperNumber] + n[lowerNumber]};
}
