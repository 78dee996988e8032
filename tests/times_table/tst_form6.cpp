/*
 * Drives a real Form6 with mouse and key events and checks the texts, visibility and enabled state
 * that result. Text1 and Text2 hold the factors a and b, Text3 the child's answer, Label3 the mark
 * and Label4 the right product. Command8 sets or steps the problems, Command1 grades, Command2
 * shows the products while held and Command14 resets. Most tests put the screen into a known state
 * with press and enter, click one button, then compare whole columns. A slot ending in _data
 * supplies the rows for the slot of the same name, and each row starts from a newly opened screen.
 */
#include "support/screendriver.h"
#include "support/testmain.h"
#include "times_table/form6.h"
#include "ui/button.h"
#include "ui/label.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// The sign "∞", given by code point. It is the text expected for results beyond the range of a
// double; the negative case is written "-" + infinity.
const QString infinity(QChar(0x221E));

// Builds long inputs such as 300 nines without spelling them out; a count of 0 gives an empty
// string.
QString repeated(char c, int count)
{
    return QString(count, QChar::fromLatin1(c));
}

} // namespace

// The times-table screen as a child and a parent use it: "出題" stepping through the tables,
// whatever a parent has typed into the a fields, grading by exact text, holding "こたえあわせ"
// and "リセット".
class TestForm6 : public QObject, private ScreenDriver<Form6>
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row, not just around each test function, so
    // a row's press count starts from an untouched screen.
    void init();
    void cleanup();

    void layout();
    void initialState();
    void navigation_data();
    void navigation();

    void cycleOfNine_data();
    void cycleOfNine();
    void parentTypedSteps_data();
    void parentTypedSteps();
    void unreadableStartsOver_data();
    void unreadableStartsOver();
    void hugeSteps_data();
    void hugeSteps();
    void problemSettingKeepsAnswersClearsMarks();
    void resetMidCycleGivesFirstFill();

    void grading_data();
    void grading();
    void gradingBeforeAnyProblem();
    void gradingMarksEveryRowAndRegrades();

    void revealWhileHeld_data();
    void revealWhileHeld();
    void revealLockedUntilGraded();
    void lockingEndsHold_data();
    void lockingEndsHold();
    void resetEmptiesEverything();

private:
    // Rows count from 0, so row 3 is the fourth line on screen and the last valid row is
    // Form6::rowCount - 1.
    static QString name(const char *array, int row) { return elementName(array, row); }
    // The rows are control arrays: a field or label by its array and row.
    Cell *field(const char *array, int row) const { return cell(name(array, row)); }
    using ScreenDriver::label;
    // Declaring this overload alone would hide the inherited one-argument label, which its own
    // body calls; the using declaration above keeps both in reach.
    QLabel *label(const char *array, int row) const { return label(name(array, row)); }
    // Each click works on what the previous one left in the a fields, so press(3) on a fresh
    // screen leaves the table of 3.
    void press(int times)
    {
        for (int n = 0; n < times; ++n)
            click("Command8");
    }
    // What a parent does: click into the field, select what is there, and type over it. Long
    // texts are pasted, as nobody types three hundred digits.
    void enter(Cell *target, const QString &text)
    {
        // The click gives the field the focus, so the keys that follow land in it.
        QTest::mouseClick(target, Qt::LeftButton);
        pressKey(target, Qt::Key_A, Qt::ControlModifier);
        // Deleting the selection first matters when text is empty: typing nothing over a selection
        // would leave the old content standing.
        pressKey(target, Qt::Key_Backspace);
        if (text.size() > 40) {
            // Replaces whatever the clipboard held. The 300 and 20000 digit inputs take this path;
            // the 30 digits used in layout are still typed key by key.
            QGuiApplication::clipboard()->setText(text);
            pressKey(target, Qt::Key_V, Qt::ControlModifier);
        } else {
            typeText(target, text);
        }
        // Confirms that the field took the text unchanged, so a length limit or an input filter
        // would show up here and not as a puzzling result later.
        QCOMPARE(target->text(), text);
    }
    void enter(const char *array, int row, const QString &text) { enter(field(array, row), text); }
    // Returns the texts of one array in row order, for fields and labels alike, so that one
    // comparison covers all rows and a failure names the differing index.
    QStringList column(const char *array) const
    {
        return Labels::texts(form()->controls(), Labels::elements({array}, Form6::rowCount));
    }
    // The expected column when all rows show the same text; same(QString()) stands for an emptied
    // column.
    static QStringList same(const QString &text) { return QStringList(Form6::rowCount, text); }
    // The b column after a first fill. It is also the column of products for the table of 1, since
    // 1 × b = b.
    static QStringList firstTable() { return {"1", "2", "3", "4", "5", "6", "7", "8", "9"}; }
};

// If the screen does not open, the failure here makes Qt Test skip the test body.
void TestForm6::init()
{
    QVERIFY(openScreen());
}

void TestForm6::cleanup()
{
    closeScreen();
}

void TestForm6::layout()
{
    QCOMPARE(form()->objectName(), QStringLiteral("Form6"));
    QCOMPARE(form()->windowTitle(), QStringLiteral("九九"));
    QCOMPARE(form()->size(), QSize(394, 506));
    QVERIFY(!(form()->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(form()->windowFlags() & Qt::WindowSystemMenuHint));
    QCOMPARE(form()->palette().color(QPalette::Window), QColor(192, 192, 255));

    // Places copied from the design, twips / 15.
    QCOMPARE(field("Text1", 0)->geometry(), QRect(16, 40, 57, 33));
    // Rows are 40 pixels apart from a first top of 40, so row 4 sits at 40 + 4 × 40 = 200.
    // Checking a different row in each array tests the spacing as well as the columns.
    QCOMPARE(label("Label1", 4)->geometry(), QRect(80, 200, 25, 33));
    QCOMPARE(field("Text2", 8)->geometry(), QRect(112, 360, 65, 33));
    QCOMPARE(label("Label2", 2)->geometry(), QRect(184, 120, 25, 25));
    QCOMPARE(field("Text3", 5)->geometry(), QRect(216, 240, 57, 33));
    QCOMPARE(label("Label3", 1)->geometry(), QRect(288, 80, 33, 33));
    QCOMPARE(label("Label4", 8)->geometry(), QRect(328, 360, 49, 33));
    QCOMPARE(form()->controls().widget("Label5")->geometry(), QRect(24, 8, 185, 25));
    QCOMPARE(button("Command2")->geometry(), QRect(104, 400, 81, 25));
    QCOMPARE(button("Command16")->geometry(), QRect(280, 400, 65, 25));
    QCOMPARE(form()->controls().widget("Label6")->geometry(), QRect(16, 432, 257, 25));
    QCOMPARE(button("Command8")->geometry(), QRect(16, 464, 65, 25));
    QCOMPARE(button("Command3")->geometry(), QRect(272, 464, 113, 25));
    // The rows run from 0 to 8, so an element 9 would mean one row too many.
    QVERIFY(!form()->findChild<QWidget *>(QStringLiteral("Text1(9)")));

    QCOMPARE(label("Label1", 7)->text(), QStringLiteral("×"));
    QCOMPARE(label("Label2", 7)->text(), QStringLiteral("="));
    QCOMPARE(label("Label1", 7)->font().pointSizeF(), 24.0);
    QCOMPARE(button("Command8")->text(), QStringLiteral("出題"));
    QCOMPARE(button("Command3")->text(), QStringLiteral("かけ算にもどる"));
    QCOMPARE(button("Command14")->text(), QStringLiteral("リセット"));
    QCOMPARE(label("Label5")->text(), QStringLiteral("ぴよまるの九九"));
    QCOMPARE(label("Label6")->text(), QStringLiteral("お母さんのための出題ヘルプ"));

    // One row stands for the whole array here; row 3 has no special role.
    for (const char *array : {"Text1", "Text2", "Text3"}) {
        Cell *f = field(array, 3);
        // alignment() also carries the vertical flags, so the mask leaves just the horizontal part
        // to compare.
        QCOMPARE(f->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(f->font().pointSizeF(), 15.75);
        QVERIFY(f->font().bold());
    }
    QCOMPARE(label("Label4", 0)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(label("Label3", 0)->font().pointSizeF(), 21.75);
    QCOMPARE(label("Label3", 0)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The helper returns a plain QLabel; background() belongs to the derived Label, hence the
    // cast. The buttons below need the same for face().
    QCOMPARE(qobject_cast<Label *>(label("Label4", 0))->background(), QColor(128, 255, 128));
    QCOMPARE(qobject_cast<Label *>(label("Label6"))->background(), QColor(255, 128, 128));
    QCOMPARE(qobject_cast<Button *>(button("Command9"))->face(), QColor(0, 255, 0));
    QCOMPARE(qobject_cast<Button *>(button("Command14"))->face(), QColor(255, 224, 192));

    // No length limit: a long number stays whole.
    enter("Text2", 0, QStringLiteral("123456789012345678901234567890"));
}

void TestForm6::initialState()
{
    QVERIFY(!button("Command2")->isEnabled());
    for (const char *array : {"Text1", "Text2", "Text3", "Label3", "Label4"})
        QCOMPARE(column(array), same(QString()));
    // Marks and products are both blank at the start but differ in how: the mark labels are on
    // show without text, while the product labels are hidden.
    for (int i = 0; i < Form6::rowCount; ++i) {
        QVERIFY(label("Label3", i)->isVisible());
        QVERIFY(!label("Label4", i)->isVisible());
    }
    // The program cannot be ended from this screen.
    for (QPushButton *b : form()->findChildren<QPushButton *>())
        QVERIFY(b->text() != QStringLiteral("終わる"));
}

// The numbers are how often each signal must fire. Each button raises its own signal once and
// leaves the other two at 0.
void TestForm6::navigation_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("timers");
    QTest::addColumn<int>("homepages");

    QTest::newRow("かけ算にもどる") << "Command3" << 1 << 0 << 0;
    QTest::newRow("じかん") << "Command16" << 0 << 1 << 0;
    QTest::newRow("ホームページへ") << "Command9" << 0 << 0 << 1;
}

void TestForm6::navigation()
{
    QFETCH(QString, buttonName);
    QFETCH(int, moves);
    QFETCH(int, timers);
    QFETCH(int, homepages);

    // Puts problems and an answer on the screen first, so the checks at the end can tell a kept
    // state from an empty one.
    press(3);
    enter("Text3", 0, "3");
    // The spies are created after the set-up, so they count nothing but the click that follows.
    QSignalSpy moved(form(), &DrillScreen::moveRequested);
    QSignalSpy timer(form(), &DrillScreen::timerRequested);
    QSignalSpy homepage(form(), &DrillScreen::homepageRequested);
    QSignalSpy ended(form(), &DrillScreen::endRequested);
    click(buttonName);

    QCOMPARE(moved.count(), moves);
    // The recorded arguments exist only if the signal fired, so the target screen is read just for
    // the row that expects a move.
    if (moves)
        QCOMPARE(moved.at(0).at(0).value<Screen>(), Screen::Form1);
    QCOMPARE(timer.count(), timers);
    QCOMPARE(homepage.count(), homepages);
    QCOMPARE(ended.count(), 0);
    // The screen itself is left as it was; leaving it is the shell's business.
    QCOMPARE(column("Text1"), same("3"));
    QCOMPARE(field("Text3", 0)->text(), QStringLiteral("3"));
}

// After n presses a is (n - 1) mod 9 + 1: press 9 gives 9, press 10 gives 1, and press 19 gives 18
// mod 9 + 1 = 1.
void TestForm6::cycleOfNine_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("a");

    QTest::newRow("1st press: table of 1") << 1 << "1";
    QTest::newRow("2nd press") << 2 << "2";
    QTest::newRow("3rd press") << 3 << "3";
    QTest::newRow("4th press") << 4 << "4";
    QTest::newRow("5th press") << 5 << "5";
    QTest::newRow("6th press") << 6 << "6";
    QTest::newRow("7th press") << 7 << "7";
    QTest::newRow("8th press") << 8 << "8";
    QTest::newRow("9th press: table of 9") << 9 << "9";
    QTest::newRow("10th press: back to 1") << 10 << "1";
    QTest::newRow("11th press: round again") << 11 << "2";
    QTest::newRow("19th press: back to 1 again") << 19 << "1";
}

void TestForm6::cycleOfNine()
{
    QFETCH(int, presses);
    QFETCH(QString, a);

    press(presses);
    QCOMPARE(column("Text1"), same(a));
    QCOMPARE(column("Text2"), firstTable());
    QCOMPARE(column("Label3"), same(QString()));
    QVERIFY(!button("Command2")->isEnabled());
}

// A press adds 1 to every a, then looks at row 0 alone: if its new value is above 9, all rows
// become 1. From 7, two presses give 9 and stay, and the third reaches 10 and wraps. Fractions
// follow the same rule: 8.5 becomes 9.5, which is above 9.
void TestForm6::parentTypedSteps_data()
{
    QTest::addColumn<QString>("row0");
    QTest::addColumn<QString>("others");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("row0After");
    QTest::addColumn<QString>("othersAfter");

    // clang-format off
    QTest::newRow("7 and 3: one press") << "7" << "3" << 1 << "8" << "4";
    QTest::newRow("7 and 3: two presses") << "7" << "3" << 2 << "9" << "5";
    QTest::newRow("7 and 3: row 0 reaches 10") << "7" << "3" << 3 << "1" << "1";
    QTest::newRow("12 gives 13 and wraps") << "12" << "5" << 1 << "1" << "1";
    QTest::newRow("row 0 at 9 wraps every row") << "9" << "2" << 1 << "1" << "1";
    // The other rows may pass 9 freely: 100 becomes 101 because row 0 only reaches 3.
    QTest::newRow("only row 0 decides") << "2" << "100" << 1 << "3" << "101";
    QTest::newRow("-5 gives -4, no wrap") << "-5" << "-5" << 1 << "-4" << "-4";
    QTest::newRow("1.5 gives 2.5") << "1.5" << "0.5" << 1 << "2.5" << "1.5";
    QTest::newRow("8.5 gives 9.5 and wraps") << "8.5" << "1" << 1 << "1" << "1";
    QTest::newRow("blanks round a number are not empty") << " 7 " << "3 " << 1 << "8" << "4";
    QTest::newRow("grouped thousands") << "3" << "1,000" << 1 << "4" << "1001";
    // &H marks base 16 and &O base 8, so the values are 5 and 7 before the step; the result is
    // written back in decimal.
    QTest::newRow("hexadecimal") << "&H5" << "&O7" << 1 << "6" << "8";
    QTest::newRow("exponent") << "5E-1" << "2E1" << 1 << "1.5" << "21";
    // 0.1 and 0.2 have no exact binary form, so the written result must be rounded to look like
    // 1.1 and 1.2.
    QTest::newRow("0.1 steps without a rounding tail") << "0.1" << "0.2" << 1 << "1.1" << "1.2";
    // clang-format on
}

void TestForm6::parentTypedSteps()
{
    QFETCH(QString, row0);
    QFETCH(QString, others);
    QFETCH(int, presses);
    QFETCH(QString, row0After);
    QFETCH(QString, othersAfter);

    enter("Text1", 0, row0);
    // Starts at 1 so that b of row 0 stays empty. With every a readable, an empty b must not turn
    // the press into a first fill.
    for (int i = 1; i < Form6::rowCount; ++i) {
        enter("Text1", i, others);
        enter("Text2", i, "6");
    }
    press(presses);

    QCOMPARE(field("Text1", 0)->text(), row0After);
    // Wrapping to 1 sets only the a fields, so b keeps its 6 even in the rows that wrap. This
    // differs from starting over on an unreadable a, which rewrites b too.
    QCOMPARE(column("Text1").mid(1), QStringList(Form6::rowCount - 1, othersAfter));
    // Stepping never touches b, not even an empty one.
    QCOMPARE(field("Text2", 0)->text(), QString());
    QCOMPARE(column("Text2").mid(1), QStringList(Form6::rowCount - 1, "6"));
}

// The bad text moves between rows to show that any row can trigger the restart, not just row 0,
// which decides the wrap.
void TestForm6::unreadableStartsOver_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");

    QTest::newRow("row 0 empty: the first fill") << 0 << "";
    QTest::newRow("row 0 blanks only") << 0 << "   ";
    QTest::newRow("row 0 a word") << 0 << "abc";
    QTest::newRow("row 4 emptied") << 4 << "";
    QTest::newRow("row 8 a letter") << 8 << "x";
    // Stepping needs the whole text to be a number. Grading is more lenient: there "3abc" counts
    // as 3.
    QTest::newRow("digit then letter") << 3 << "3a";
    QTest::newRow("full-width digit") << 2 << "５";
    QTest::newRow("lone minus") << 1 << "-";
    QTest::newRow("two periods") << 6 << "1.2.3";
    QTest::newRow("NaN typed") << 5 << "NaN";
    QTest::newRow("NaN in row 0") << 0 << "NaN";
    QTest::newRow("number with a word after it") << 7 << "4 times";
}

// A press that finds an a it cannot read starts the drill over with the table of 1, exactly
// as on a fresh screen; no row is stepped on its own.
void TestForm6::unreadableStartsOver()
{
    QFETCH(int, row);
    QFETCH(QString, text);

    // Leaves a at 4. With b set to 7 below, the 28 in row 2 is a right answer, so the grading
    // writes both kinds of mark.
    press(4);
    for (int i = 0; i < Form6::rowCount; ++i)
        enter("Text2", i, "7");
    enter("Text3", 2, "28");
    // Grading first gives the later checks something to prove: there are marks to clear and an
    // enabled Command2 to lock again.
    click("Command1");
    enter("Text1", row, text);

    press(1);
    QCOMPARE(column("Text1"), same("1"));
    QCOMPARE(column("Text2"), firstTable());
    QCOMPARE(column("Label3"), same(QString()));
    // Starting over rewrites a and b and clears the marks, but the child's answers stay.
    QCOMPARE(field("Text3", 2)->text(), QStringLiteral("28"));
    QVERIFY(!button("Command2")->isEnabled());

    // and from there the cycle goes on as usual.
    press(1);
    QCOMPARE(column("Text1"), same("2"));
}

// The length of row0After sets the number of presses, so both lists in a row must have the same
// length. The second press reads back the text written by the first, which tests that round trip
// too.
void TestForm6::hugeSteps_data()
{
    QTest::addColumn<QString>("row0");
    QTest::addColumn<QString>("row3");
    QTest::addColumn<QStringList>("row0After"); // after each press
    QTest::addColumn<QStringList>("row3After");

    // clang-format off
    QTest::newRow("1E308 plus 1 is 1E+308") << "2" << "1E308" << QStringList {"3", "4"}
        << QStringList {"1E+308", "1E+308"};
    QTest::newRow("1E308 in row 0 wraps") << "1E308" << "2" << QStringList {"1"}
        << QStringList {"1"};
    // Written with 15 significant digits, the largest double rounds up to 1.79769313486232E+308.
    // Read back, that text lies beyond the range, so the second press gives infinity.
    QTest::newRow("largest double rounds past the range") << "2" << "1.7976931348623157E308"
        << QStringList {"3", "4"} << QStringList {"1.79769313486232E+308", infinity};
    // The second press finds "∞" in the field and must read it as a number; as unreadable text it
    // would start the drill over and row 0 would show 1, not 4.
    QTest::newRow("beyond the range is infinity") << "2" << "1E400" << QStringList {"3", "4"}
        << QStringList {infinity, infinity};
    QTest::newRow("infinity in row 0 wraps") << "1E999" << "2" << QStringList {"1"}
        << QStringList {"1"};
    // Minus infinity plus 1 is still minus infinity, which is never above 9, so row 3 goes on
    // stepping.
    QTest::newRow("negative infinity in row 0 never wraps") << "-1E400" << "2"
        << QStringList {"-" + infinity, "-" + infinity} << QStringList {"3", "4"};
    // The nines make 10^300 - 1, which rounds to 1E+300 in 15 digits.
    QTest::newRow("three hundred digits") << "2" << repeated('9', 300) << QStringList {"3"}
        << QStringList {"1E+300"};
    QTest::newRow("twenty thousand digits") << "2" << repeated('7', 20000) << QStringList {"3"}
        << QStringList {infinity};
    QTest::newRow("a tiny fraction") << "2" << "1E-300" << QStringList {"3"} << QStringList {"1"};
    // clang-format on
}

void TestForm6::hugeSteps()
{
    QFETCH(QString, row0);
    QFETCH(QString, row3);
    QFETCH(QStringList, row0After);
    QFETCH(QStringList, row3After);

    // Fills the other a fields first. Left empty, they would make the next press start over and
    // the huge values would never be stepped.
    press(1);
    enter("Text1", 0, row0);
    enter("Text1", 3, row3);
    for (int n = 0; n < row0After.size(); ++n) {
        press(1);
        QCOMPARE(field("Text1", 0)->text(), row0After[n]);
        QCOMPARE(field("Text1", 3)->text(), row3After[n]);
    }
    // Grading what stands there gives a defined text as well.
    click("Command1");
    QVERIFY(!label("Label4", 3)->text().isEmpty());
}

void TestForm6::problemSettingKeepsAnswersClearsMarks()
{
    // Gives 1 × 1 to 1 × 9, so the 1 in row 0 is right and the 5 in row 8 is wrong; both must
    // outlast the next press.
    press(1);
    enter("Text3", 0, "1");
    enter("Text3", 8, "5");
    click("Command1");
    QCOMPARE(label("Label3", 0)->text(), QStringLiteral("○"));
    QVERIFY(button("Command2")->isEnabled());

    press(1);
    QCOMPARE(field("Text3", 0)->text(), QStringLiteral("1"));
    QCOMPARE(field("Text3", 8)->text(), QStringLiteral("5"));
    QCOMPARE(column("Label3"), same(QString()));
    QVERIFY(!button("Command2")->isEnabled());
    // The answer labels keep the last grading, unseen, until the next grading rewrites them.
    QCOMPARE(column("Label4"), firstTable());
    // The kept products belong to the table of 1 while a already shows 2, so they must stay out of
    // sight.
    QVERIFY(!label("Label4", 0)->isVisible());
}

// Without the reset the sixth press would give 6; the emptied a fields turn it into a first fill.
void TestForm6::resetMidCycleGivesFirstFill()
{
    press(5);
    click("Command14");
    press(1);
    QCOMPARE(column("Text1"), same("1"));
    QCOMPARE(column("Text2"), firstTable());
}

// The product is worked out as a number and written as text, and the answer must match that text
// character for character. So 56 passes for 7 × 8, while "056" and " 56" do not, though they have
// the same value.
void TestForm6::grading_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("mark");

    // clang-format off
    QTest::newRow("7×8=56") << "7" << "8" << "56" << "56" << "○";
    QTest::newRow("leading zero") << "7" << "8" << "056" << "56" << "×";
    QTest::newRow("leading blank") << "7" << "8" << " 56" << "56" << "×";
    QTest::newRow("trailing blank") << "7" << "8" << "56 " << "56" << "×";
    QTest::newRow("full-width digits") << "7" << "8" << "５６" << "56" << "×";
    QTest::newRow("wrong product") << "7" << "8" << "54" << "56" << "×";
    QTest::newRow("empty answer") << "7" << "8" << "" << "56" << "×";
    QTest::newRow("2.5×4") << "2.5" << "4" << "10" << "10" << "○";
    QTest::newRow("3abc counts as 3") << "3abc" << "2" << "6" << "6" << "○";
    // The blank is skipped, not taken as the end of the number: "1 2" reads as 12, and 12 × 3 =
    // 36.
    QTest::newRow("blank inside a") << "1 2" << "3" << "36" << "36" << "○";
    QTest::newRow("negative") << "-3" << "4" << "-12" << "-12" << "○";
    // In doubles 0.1 × 3 comes out slightly above 0.3; the rounded text hides that tail, so the
    // child's 0.3 matches.
    QTest::newRow("0.1×3 written as 0.3") << "0.1" << "3" << "0.3" << "0.3" << "○";
    QTest::newRow("empty a reads 0") << "" << "9" << "0" << "0" << "○";
    // The full-width digit does not count as a number here, so the product is 0 and even 56 is
    // marked wrong.
    QTest::newRow("full-width a reads 0") << "７" << "8" << "56" << "0" << "×";
    // The product text is "1E+15", so the same value written out in digits does not match.
    QTest::newRow("1E15 in exponent form") << "1E15" << "1" << "1000000000000000" << "1E+15" << "×";
    QTest::newRow("1E200×1E200") << "1E200" << "1E200" << "" << infinity << "×";
    QTest::newRow("-1E200×1E200") << "-1E200" << "1E200" << "" << "-" + infinity << "×";
    // 1E400 overflows to infinity, and 0 times infinity is not a number. The twenty thousand
    // digits times 0 below end the same way.
    QTest::newRow("0×∞") << "0" << "1E400" << "" << "NaN" << "×";
    QTest::newRow("three hundred digits") << repeated('9', 300) << "2" << "" << "2E+300" << "×";
    QTest::newRow("twenty thousand digits") << repeated('1', 20000) << "0" << "" << "NaN" << "×";
    // 300 hexadecimal digits come to about 16^300, roughly 10^361, which is past the largest
    // double of about 1.8 × 10^308.
    QTest::newRow("hexadecimal of three hundred digits") << "&H" + repeated('F', 300) << "1" << ""
        << infinity << "×";
    // clang-format on
}

void TestForm6::grading()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, answer);
    QFETCH(QString, product);
    QFETCH(QString, mark);

    enter("Text1", 3, a);
    enter("Text2", 3, b);
    enter("Text3", 3, answer);
    click("Command1");

    QCOMPARE(label("Label4", 3)->text(), product);
    QCOMPARE(label("Label3", 3)->text(), mark);
    // Grading fills in the product and unlocks Command2, but the product stays hidden until that
    // button is held.
    QVERIFY(!label("Label4", 3)->isVisible());
    QVERIFY(button("Command2")->isEnabled());
    QCOMPARE(field("Text3", 3)->text(), answer);
}

// Empty factors read as 0, so every product is 0. An empty answer is not the text "0", so only row
// 2 is right.
void TestForm6::gradingBeforeAnyProblem()
{
    enter("Text3", 2, "0");
    click("Command1");
    QCOMPARE(column("Label4"), same("0"));
    QCOMPARE(column("Label3"), QStringList({"×", "×", "○", "×", "×", "×", "×", "×", "×"}));
}

void TestForm6::gradingMarksEveryRowAndRegrades()
{
    press(3);
    // These are the products of 3, except row 4, where 51 stands for 3 × 5 = 15 with its digits
    // swapped.
    const QStringList answers {"3", "6", "9", "12", "51", "18", "21", "24", "27"};
    for (int i = 0; i < Form6::rowCount; ++i)
        enter("Text3", i, answers[i]);
    click("Command1");
    QCOMPARE(column("Label3"), QStringList({"○", "○", "○", "○", "×", "○", "○", "○", "○"}));

    // Only the wrong answer is changed; the second grading must turn its mark and leave the other
    // eight right.
    enter("Text3", 4, "15");
    click("Command1");
    QCOMPARE(column("Label3"), same("○"));
}

void TestForm6::revealWhileHeld_data()
{
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestForm6::revealWhileHeld()
{
    QFETCH(Qt::MouseButton, mouseButton);
    press(2);
    click("Command1");
    QPushButton *reveal = button("Command2");
    // The Control key is down to show that, like the choice of mouse button, a modifier makes no
    // difference to the hold.
    QTest::mousePress(reveal, mouseButton, Qt::ControlModifier);
    for (int i = 0; i < Form6::rowCount; ++i)
        QVERIFY(label("Label4", i)->isVisible());
    QCOMPARE(column("Label4"), QStringList({"2", "4", "6", "8", "10", "12", "14", "16", "18"}));
    QTest::mouseRelease(reveal, mouseButton);
    for (int i = 0; i < Form6::rowCount; ++i)
        QVERIFY(!label("Label4", i)->isVisible());
}

void TestForm6::revealLockedUntilGraded()
{
    press(1);
    QPushButton *reveal = button("Command2");
    // Press and release are sent separately so that the check falls while the button would be
    // down; a full click would be over too soon to show anything.
    QTest::mousePress(reveal, Qt::LeftButton);
    QVERIFY(!label("Label4", 0)->isVisible());
    QTest::mouseRelease(reveal, Qt::LeftButton);

    click("Command1");
    QWindow *window = focusedWindow(reveal);
    // Space normally presses a focused button. Even after grading it must not show the products,
    // and this too is checked while the key is down.
    QTest::keyPress(window, Qt::Key_Space);
    QVERIFY(!label("Label4", 0)->isVisible());
    QTest::keyRelease(window, Qt::Key_Space);
}

void TestForm6::lockingEndsHold_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::newRow("出題") << "Command8";
    QTest::newRow("リセット") << "Command14";
}

// A button pressed from the keyboard while the mouse still holds "こたえあわせ" locks it again;
// the answers must not stay on show.
void TestForm6::lockingEndsHold()
{
    QFETCH(QString, buttonName);
    press(1);
    click("Command1");
    QPushButton *reveal = button("Command2");
    // The release comes only at the end of the test, so the hold is still on when the other button
    // acts.
    QTest::mousePress(reveal, Qt::LeftButton);
    QVERIFY(label("Label4", 0)->isVisible());

    QPushButton *other = button(buttonName);
    // The keyboard is used because the mouse is busy holding Command2.
    pressKey(other, Qt::Key_Space);
    QVERIFY(!reveal->isEnabled());
    for (int i = 0; i < Form6::rowCount; ++i)
        QVERIFY(!label("Label4", i)->isVisible());
    // Ends the press begun above, so no mouse button is left down when the next row starts.
    QTest::mouseRelease(reveal, Qt::LeftButton);
}

void TestForm6::resetEmptiesEverything()
{
    press(6);
    // With a at 6, the answer 42 is right only in row 6 (6 × 7), so both kinds of mark are there
    // to be cleared.
    for (int i = 0; i < Form6::rowCount; ++i)
        enter("Text3", i, "42");
    click("Command1");
    QVERIFY(button("Command2")->isEnabled());

    click("Command14");
    // Label4 is in the list because a reset empties the products as well, whereas Command8 leaves
    // the old ones in place.
    for (const char *array : {"Text1", "Text2", "Text3", "Label3", "Label4"})
        QCOMPARE(column(array), same(QString()));
    QVERIFY(!button("Command2")->isEnabled());
    QVERIFY(!label("Label4", 0)->isVisible());
}

// The class has Q_OBJECT in a source file, so the code moc generates for it must be included here,
// after the class definition.
DRILL_TEST_MAIN(TestForm6)
#include "tst_form6.moc"
