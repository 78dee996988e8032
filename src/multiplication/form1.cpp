/*
 * Describes a column multiplication screen with two problems as constant tables, and supplies the
 * arithmetic for its correct answers. One problem is laid out in unit and repeated through
 * origins, while fixed holds the controls that occur once. The constructor hands everything to
 * ColumnScreen as design, and results turns the numbers listed in numbers into one value for each
 * row of graded. The tables refer to one another by control name and by position, so a renamed
 * control or a reordered row has to be followed through all the tables that mention it.
 */
#include "multiplication/form1.h"

#include "common/columnlooks.h"

using namespace ColumnLooks;

namespace {

// clang-format off
constexpr WindowSpec form1Window { "Form1", "掛け算(筆算）", 9450, 5700, screenBackground,
                                   "かけざん ひっさん" };

constexpr Rgb blue = rgb(0, 0, 255);

constexpr Look mark { .text = red, .background = markBackground, .border = true };
// Starts hidden, so the correct value does not give itself away. A drill screen shows the labels
// passed to connectShared only while the reveal button is held.
constexpr Look answer { .points = 11.25, .bold = true, .background = markBackground,
                        .border = true, .align = Align::Center, .hidden = true };
constexpr Look memoTitle { .points = 11.25, .bold = true, .text = red,
                           .background = screenBackground, .border = true,
                           .align = Align::Center };
constexpr Look memo { .points = 9.75, .bold = true, .text = blue, .align = Align::Center,
                      .maxLength = 0 };
constexpr Look separator { .text = red, .lineWidth = 3, .dotted = true };

// Problem 0 in place; problem 1 is the same shifted right. Columns stand at 360 + 480·c
// (thousands, hundreds, tens, ones), rows at 720, 1200, 1800, 2280 and 3000. The rows without
// a name are the answer cells, left to right: first partial product (hundreds to ones), second
// partial product (thousands to tens), product (thousands to ones). A child calls the partial
// products the first and second row of working, "1だんめ" and "2だんめ".
constexpr Control unit[] = {
    { Control::Cell,  "Text1",   1320,  720,  375,  450, "",  cell,   Spoken::name("%1もんめ うえのかず じゅうのくらい") },
    { Control::Cell,  "Text2",   1800,  720,  375,  450, "",  cell,   Spoken::name("%1もんめ うえのかず いちのくらい") },
    { Control::Label, "Label7",   840, 1200,  375,  450, "×", sign,   Spoken::name("かける") },
    { Control::Cell,  "Text3",   1320, 1200,  375,  450, "",  cell,   Spoken::name("%1もんめ したのかず じゅうのくらい") },
    { Control::Cell,  "Text4",   1800, 1200,  375,  450, "",  cell,   Spoken::name("%1もんめ したのかず いちのくらい") },
    { Control::Line,  "Line1",    840, 1680, 2160, 1680, "",  rule },
    { Control::Cell,  "",         840, 1800,  375,  450, "",  cell,   Spoken::name("%1もんめ 1だんめ ひゃくのくらい", "とちゅうの けいさん") },
    { Control::Cell,  "",        1320, 1800,  375,  450, "",  cell,   Spoken::name("%1もんめ 1だんめ じゅうのくらい", "とちゅうの けいさん") },
    { Control::Cell,  "",        1800, 1800,  375,  450, "",  cell,   Spoken::name("%1もんめ 1だんめ いちのくらい", "とちゅうの けいさん") },
    { Control::Cell,  "",         360, 2280,  375,  450, "",  cell,   Spoken::name("%1もんめ 2だんめ せんのくらい", "とちゅうの けいさん") },
    { Control::Cell,  "",         840, 2280,  375,  450, "",  cell,   Spoken::name("%1もんめ 2だんめ ひゃくのくらい", "とちゅうの けいさん") },
    { Control::Cell,  "",        1320, 2280,  375,  450, "",  cell,   Spoken::name("%1もんめ 2だんめ じゅうのくらい", "とちゅうの けいさん") },
    { Control::Line,  "Line2",    360, 2880, 3000, 2880, "",  rule },
    { Control::Cell,  "",         360, 3000,  375,  450, "",  cell,   Spoken::name("%1もんめ こたえ せんのくらい") },
    { Control::Cell,  "",         840, 3000,  375,  450, "",  cell,   Spoken::name("%1もんめ こたえ ひゃくのくらい") },
    { Control::Cell,  "",        1320, 3000,  375,  450, "",  cell,   Spoken::name("%1もんめ こたえ じゅうのくらい") },
    { Control::Cell,  "",        1800, 3000,  375,  450, "",  cell,   Spoken::name("%1もんめ こたえ いちのくらい") },
    { Control::Label, "Label3",  2280, 1800,  255,  255, "",  mark,   Spoken::mark("%1もんめ 1だんめ") },
    { Control::Label, "Label4",  2280, 2400,  255,  255, "",  mark,   Spoken::mark("%1もんめ 2だんめ") },
    { Control::Label, "Label8",  2280, 3000,  255,  255, "",  mark,   Spoken::mark("%1もんめ こたえ") },
    { Control::Label, "Label1",  2640, 1800,  495,  375, "",  answer, Spoken::labelled("%1もんめ 1だんめの ただしいこたえ") },
    { Control::Label, "Label2",  2640, 2400,  495,  375, "",  answer, Spoken::labelled("%1もんめ 2だんめの ただしいこたえ") },
    { Control::Label, "Label10", 2640, 3000,  735,  375, "",  answer, Spoken::labelled("%1もんめ ただしいこたえ") },
};

// The shift has to clear the widest row of a problem. Problem 0 ends with Label10 at 2640 + 735 =
// 3375 and problem 1 starts at 360 + 3480 = 3840, which leaves room for the dotted Line3 at 3600.
// Problem 1 ends at 3375 + 3480 = 6855, just left of the keypad frame at 7080.
constexpr Origin origins[] = { { 0, 0 }, { 3480, 0 } };

// One line for each problem, ten cells each, in the order of the nameless cells in unit. The
// offsets in graded count within such a line: the product row starts at 6 and takes four, so it is
// 21 to 24 in problem 0 and 31 to 34 in problem 1.
constexpr int answerCells[] = {
    15, 16, 17,  18, 19, 20,  21, 22, 23, 24,
    25, 26, 27,  28, 29, 30,  31, 32, 33, 34,
};

// Frame2 must enclose the keys that Keypad::rows places from the corner given in design. From
// (7200, 1440) the keys reach 7200 + 2 * 480 + 495 = 8655 across and 1440 + 3 * 480 + 495 = 3375
// down, inside the frame's edges at 8775 and 3495. Moving one means moving the other.
constexpr Control fixed[] = {
    { Control::Label,      DrillControls::title,   240,  120, 3495,  375, "ぴよまるのかけ算（筆算）", title, Spoken::name("ぴよまるの かけざん ひっさん") },
    { Control::Label,      "Label9",              3840,  120,  735,  375, "17", registerLabel, Spoken::silent() },
    { Control::Line,       "Line3",               3600,  720, 3600, 3480, "", separator },
    { Control::Label,      "Label11",             8040,  120,  615,  375, "メモ", memoTitle },
    { Control::Cell,       "Text5",               7080,  120,  855,  270, "", memo, Spoken::name("メモ1") },
    { Control::Cell,       "Text6",               7080,  480,  855,  270, "", memo, Spoken::name("メモ2") },
    { Control::Cell,       "Text7",               7080,  840,  855,  270, "", memo, Spoken::name("メモ3") },
    { Control::Frame,      "Frame2",              7080, 1200, 1695, 2295, "入力の補助だよ！", keypadFrame, keypadWords },
    { Control::Label,      "Label6",               360, 3840, 4455, 1095, "お母さんのための出題ヘルプ", panel, panelWords },
    { Control::Button,     "Command5",             480, 4320,  975,  375, "1桁×1桁", button, Spoken::name("1けた かける 1けた") },
    { Control::Button,     "Command8",            1560, 4320,  975,  375, "1桁×2桁", button, Spoken::name("1けた かける 2けた") },
    { Control::Button,     "Command7",            2640, 4320,  975,  375, "2桁×1桁", button, Spoken::name("2けた かける 1けた") },
    { Control::Button,     "Command4",            3720, 4320,  975,  375, "2桁×2桁", button, Spoken::name("2けた かける 2けた") },
    { Control::Frame,      "Frame1",              5400, 3720, 1575, 1695, "移動", frame, movesWords },
    { Control::Button,     "Command6",            5640, 3960, 1215,  375, "ひき算に行く", navigation, Spoken::name("ひきざんに いく") },
    { Control::Button,     "Command13",           5640, 4440, 1215,  375, "たし算に行く", navigation, Spoken::name("たしざんに いく") },
    { Control::Button,     "Command15",           5640, 4920, 1215,  375, "九九", navigation, Spoken::name("くく") },
    { Control::Button,     "Command9",            7440, 3960, 1575,  495, "ホームページへ", homepage },
    { Control::Button,     DrillControls::grade,   240, 5160, 1215,  375, "さいてんする", button },
    { Control::HoldButton, DrillControls::reveal, 1560, 5160, 1215,  375, "こたえあわせ", button, reveal },
    { Control::Button,     "Command16",           2880, 5160,  975,  375, "じかん", button },
    { Control::Button,     "Command3",            3960, 5160, 1215,  375, "終わる", button, endWords },
};

// Each name must be that of a button in fixed, because connectShared looks it up there to connect
// it. Entries without a target keep the default Screen::Form3, which has no effect, as only Move
// reads the target.
constexpr Navigation moves[] = {
    { "Command13", Navigation::Move, Screen::Form3 },
    { "Command6",  Navigation::Move, Screen::Form2 },
    { "Command15", Navigation::Move, Screen::Form6 },
    { "Command16", Navigation::ShowTimer },
    { "Command9",  Navigation::OpenHomepage },
    { "Command3",  Navigation::End },
};

// Multiplicand tens and ones, multiplier tens and ones: each mode fills them in this order.
constexpr ColumnMode modes[] = {
    { "Command5", { "Text2", "Text4" } },
    { "Command7", { "Text1", "Text2", "Text4" } },
    { "Command8", { "Text2", "Text3", "Text4" } },
    { "Command4", { "Text1", "Text2", "Text3", "Text4" } },
};

// The ten answer cells of a problem: first partial product (three), second partial product
// (three), product (four).
constexpr GradedRowDesign graded[] = {
    { "Label3", "Label1",  0, 3 },
    { "Label4", "Label2",  3, 3 },
    { "Label8", "Label10", 6, 4 },
};

// These enumerators are positions in numbers and in the span that results receives, so both orders
// must change together.
enum Number { multiplicand, multiplierTens, multiplierOnes, multiplier };
// The multiplier's cells are listed twice, since grading needs its digits one by one for the
// partial products and the whole number for the product. Cells holding "4" and "5" give 4, 5 and
// 45. Within an entry the tens cell comes first.
constexpr NumberCells numbers[] = { { "Text1", "Text2" }, { "Text3" }, { "Text4" }, { "Text3", "Text4" } };

// The numbers in the names Text5, Text6 and Text7 of fixed; these cells belong to no problem and
// no graded row.
constexpr int memoCells[] = { 5, 6, 7 };
// clang-format on

constexpr ColumnDesign design {
    .window = form1Window,
    .fixed = fixed,
    .keypad = {7200, 1440},
    .unit = unit,
    .origins = origins,
    .answerCells = answerCells,
    .graded = graded,
    .numbers = numbers,
    .modes = modes,
    .moves = moves,
    .registerLabel = "Label9",
    .memoCells = memoCells,
    .problemsFirst = true,
 // Each problem has three marked rows; a child counts them as pieces, not problems.
    .gradingCounter = "こ",
};

} // namespace

Form1::Form1(QWidget *parent)
    : ColumnScreen(design, parent)
{ }

// The second partial product is the tens digit's own product: the row's place, one column to
// the left, stands for the factor ten.
QList<double> Form1::results(std::span<const double> n) const
{
    // The order is that of graded: first partial product, second, product. For 23 × 45 the numbers
    // are 23, 4, 5 and 45, and the results 115, 92 and 1035; the 92 written one column to the left
    // counts as 920, and 115 + 920 = 1035. Multiplying the second value by ten here would mark a
    // correctly worked row wrong. The largest values, 99 × 9 = 891 and 99 × 99 = 9801, just fit
    // the three and four cells of their rows.
    return {n[multiplicand] * n[multiplierOnes], n[multiplicand] * n[multiplierTens],
        n[multiplicand] * n[multiplier]};
}
