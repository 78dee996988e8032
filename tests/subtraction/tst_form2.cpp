/*
 * Drives the subtraction screen through real clicks and key presses and reads the outcome back
 * from its controls by name. Six problems stand on the screen, each with five operand cells
 * (Text1..Text5, indexed by problem) and three numbered answer cells. Every test function starts
 * on a new screen from init(), and a function with a _data partner runs once per row of that
 * table. The tests that need known digits also set the state and clock of the one shared
 * DrillRandom, which outlives the screen, so cleanup() takes the clock away again.
 */
#include "common/numberrules.h"
#include "subtraction/form2.h"
#include "support/screendriver.h"
#include "support/testmain.h"
#include "ui/button.h"
#include "ui/label.h"

#include <QTest>

#include <cstdint>

// The subtraction screen as a child and a parent use it: typing, the mode buttons, grading and
// "リセット". The keypad and "こたえあわせ" are tested with the other column screens
// (tst_columnscreen).
class TestForm2 : public QObject, private ScreenDriver<Form2>
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout();
    void initialState();
    void navigation_data();
    void navigation();

    void modes_data();
    void modes();
    void drawOrder_data();
    void drawOrder();
    void twoDigitDifferencesStayPositive();

    void grading_data();
    void grading();
    void gradingEmptyScreen();
    void answerChangedAfterGradingKeepsItsMark();

    void resetKeepsRevealAndRegister();
    void resetBeforeGradingLeavesRevealLocked();

private:
    // `array` runs from 1 to 5 and `problem` from 0 to 5. Arrays 1, 2, 3 are the minuend's
    // hundreds, tens and ones, arrays 4 and 5 the subtrahend's tens and ones: 1 2 3 4 5 stands for
    // 123 - 45.
    QString operand(int array, int problem) const
    {
        return cell(QStringLiteral("Text%1(%2)").arg(array).arg(problem))->text();
    }
    // Reads the texts whether or not the labels are shown, so a test must check visibility
    // separately.
    QString marks() const { return texts(Labels::elements({"Label8"}, 6)); }
    // Kept as a list, not joined like marks(): differences vary in length, so "4" and "7" joined
    // could not be told from "47".
    QStringList answerLabelTexts() const
    {
        return Labels::texts(form()->controls(), Labels::elements({"Label9"}, 6));
    }
    // Not the opposite of allVisible(): with three labels shown, anyVisible() is true and
    // allVisible() is false. "All hidden" therefore has to be written as !anyVisible(). Both need
    // the window open, since a child of a hidden window counts as not visible.
    bool anyVisible(const char *array) const
    {
        return visibleCount(Labels::elements({array}, 6)) > 0;
    }
    bool allVisible(const char *array) const
    {
        return visibleCount(Labels::elements({array}, 6)) == 6;
    }
    // The 30 operand cells problem by problem, then the 18 answer cells, 48 texts in all. Joined,
    // they give an empty string exactly when no cell holds anything.
    QStringList allCellTexts() const
    {
        QStringList all;
        for (int i = 0; i < 6; ++i) {
            for (int array = 1; array <= 5; ++array)
                all << operand(array, i);
        }
        for (int n : answerCellNumbers)
            all << cell(QStringLiteral("Text%1").arg(n))->text();
        return all;
    }

    // Three numbers a problem, in the order hundreds, tens, ones: 9, 6, 7 for problem 0, then 10,
    // 15, 20 for problem 1, up to 14, 19, 24. Problem 0 breaks the pattern of steps of five, so
    // the numbers cannot be computed from the problem's index.
    static constexpr int answerCellNumbers[]
        = {9, 6, 7, 10, 15, 20, 11, 16, 21, 12, 17, 22, 13, 18, 23, 14, 19, 24};
    // Static, so the clock lambdas can use it without a capture.
    static constexpr std::int64_t fixedNow = 1'700'000'000'000;
};

void TestForm2::init()
{
    // A failure here makes QTest skip the test function, so no test goes on with a window that did
    // not appear.
    QVERIFY(openScreen());
}

void TestForm2::cleanup()
{
    closeScreen();
    // Without this the fixed clock of one test would still be set in the next, because the
    // generator is shared by the whole program.
    DrillRandom::instance().setClock(nullptr);
}

void TestForm2::layout()
{
    QCOMPARE(form()->objectName(), QStringLiteral("Form2"));
    QCOMPARE(form()->windowTitle(), QStringLiteral("引き算(筆算）"));
    QCOMPARE(form()->size(), QSize(621, 414));
    QVERIFY(!(form()->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(form()->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form()->palette().color(QPalette::Window), QColor(192, 192, 255));

    // Places copied from the design, twips / 15.
    QCOMPARE(cell("Text1(0)")->geometry(), QRect(16, 48, 25, 30));
    // The ones cells of the three columns start at 80, 240 and 392, steps of 160 and 152. The
    // columns are not evenly spaced, so places are compared as literal numbers and not worked out
    // from a pitch.
    QCOMPARE(cell("Text3(5)")->geometry(), QRect(392, 176, 25, 30));
    QCOMPARE(cell("Text5(4)")->geometry(), QRect(240, 208, 25, 30));
    QCOMPARE(label("Label7(4)")->geometry(), QRect(176, 208, 25, 30));
    QCOMPARE(cell("Text9")->geometry(), QRect(16, 120, 25, 30));
    QCOMPARE(cell("Text6")->geometry(), QRect(48, 120, 25, 30));
    QCOMPARE(cell("Text7")->geometry(), QRect(80, 120, 25, 30));
    QCOMPARE(cell("Text15")->geometry(), QRect(208, 120, 25, 30));
    QCOMPARE(cell("Text24")->geometry(), QRect(392, 248, 25, 30));
    QCOMPARE(label("Label8(1)")->geometry(), QRect(272, 48, 33, 25));
    QCOMPARE(label("Label9(3)")->geometry(), QRect(112, 256, 49, 25));
    QCOMPARE(label("Label1")->geometry(), QRect(264, 8, 41, 17));
    QCOMPARE(button("Command4")->geometry(), QRect(160, 320, 65, 25));
    QCOMPARE(button("Command14")->geometry(), QRect(184, 360, 81, 25));
    QCOMPARE(button("Command16")->geometry(), QRect(272, 360, 65, 25));
    QCOMPARE(form()->controls().widget("Frame1")->geometry(), QRect(360, 296, 105, 81));
    QCOMPARE(button("Command3")->geometry(), QRect(376, 384, 89, 25));
    QCOMPARE(button("Command9")->geometry(), QRect(496, 304, 105, 33));
    QCOMPARE(form()->controls().widget("Frame2")->geometry(), QRect(496, 128, 113, 153));
    QCOMPARE(button("Command17")->geometry(), QRect(504, 144, 33, 33));
    QCOMPARE(button("Command25")->geometry(), QRect(568, 208, 33, 33));
    QCOMPARE(button("Command27")->geometry(), QRect(536, 240, 65, 33));

    QCOMPARE(label("Label5")->text(), QStringLiteral("ぴよまるのひき算（筆算）"));
    QCOMPARE(label("Label7(0)")->text(), QStringLiteral("-"));
    QCOMPARE(button("Command5")->text(), QStringLiteral("2桁-1桁"));
    QCOMPARE(button("Command8")->text(), QStringLiteral("3桁-2桁"));
    QCOMPARE(button("Command4")->text(), QStringLiteral("2桁-2桁"));
    QCOMPARE(button("Command14")->text(), QStringLiteral("リセット"));
    QCOMPARE(button("Command6")->text(), QStringLiteral("たし算に行く"));
    QCOMPARE(button("Command27")->text(), QStringLiteral("C"));
    // The numbering jumps from Text7 to Text9. Code that counts through the answer cells from 6 to
    // 24 would ask for a cell that does not exist.
    QVERIFY(!form()->findChild<QWidget *>(QStringLiteral("Text8")));

    QCOMPARE(cell("Text24")->characterLimit(), 1);
    QCOMPARE(cell("Text1(3)")->characterLimit(), 1);
    // alignment() carries the vertical flags as well; the mask leaves just the horizontal part to
    // compare.
    QCOMPARE(cell("Text7")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(label("Label8(0)")->font().pointSizeF(), 15.75);
    QVERIFY(label("Label8(0)")->font().bold());
    QCOMPARE(label("Label8(0)")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(label("Label9(0)")->font().pointSizeF(), 12.0);
    // label() hands out a plain QLabel, while the background colour is a property of the program's
    // own Label, hence the cast. The same holds for Button and its face.
    QCOMPARE(qobject_cast<Label *>(label("Label9(0)"))->background(), QColor(192, 255, 192));
    QCOMPARE(qobject_cast<Button *>(button("Command6"))->face(), QColor(255, 192, 192));
    QCOMPARE(qobject_cast<Button *>(button("Command14"))->face(), QColor(255, 224, 192));
    QCOMPARE(qobject_cast<Button *>(button("Command23"))->face(), QColor(255, 255, 128));
    // The register is there but cannot be seen: text and background alike.
    QCOMPARE(label("Label1")->palette().color(QPalette::WindowText), QColor(192, 192, 255));
    QCOMPARE(qobject_cast<Label *>(label("Label1"))->background(), QColor(192, 192, 255));
    // Hidden by its colours alone: isVisible() must stay true.
    QVERIFY(label("Label1")->isVisible());
}

void TestForm2::initialState()
{
    QVERIFY(!button("Command2")->isEnabled());
    QVERIFY(!anyVisible("Label8"));
    QVERIFY(!anyVisible("Label9"));
    // The design captions are there but never seen.
    QCOMPARE(label("Label8(2)")->text(), QStringLiteral("Label8"));
    QCOMPARE(label("Label9(5)")->text(), QStringLiteral("Label9"));
    const QStringList cells = allCellTexts();
    QCOMPARE(cells.size(), 48);
    QCOMPARE(cells.join(QString()), QString());
    // The register holds the number of the answer cell the keypad writes to. Before a click it
    // names Text7, the ones cell of the first problem.
    QCOMPARE(label("Label1")->text(), QStringLiteral("7"));
}

void TestForm2::navigation_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("request");

    // clang-format off
    QTest::newRow("たし算に行く") << "Command6" << "move Form3";
    QTest::newRow("かけ算に行く") << "Command13" << "move Form1";
    QTest::newRow("じかん") << "Command16" << "timer";
    QTest::newRow("ホームページへ") << "Command9" << "homepage";
    QTest::newRow("終わる") << "Command3" << "end";
    // clang-format on
}

// All four signals write to one list and the whole list is compared, so a second request, or one
// of another kind beside the right one, fails the row too.
void TestForm2::navigation()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, request);

    QStringList requests;
    connect(form(), &DrillScreen::moveRequested, this, [&](Screen target) {
        requests << (target == Screen::Form3 ? "move Form3"
                : target == Screen::Form1    ? "move Form1"
                                             : "move elsewhere");
    });
    connect(form(), &DrillScreen::timerRequested, this, [&] { requests << "timer"; });
    connect(form(), &DrillScreen::homepageRequested, this, [&] { requests << "homepage"; });
    connect(form(), &DrillScreen::endRequested, this, [&] { requests << "end"; });

    click(buttonName);
    QCOMPARE(requests, QStringList {request});
}

void TestForm2::modes_data()
{
    // Position k of the shape belongs to array k + 1, 'x' for a digit and '-' for empty. "-xx-x"
    // thus has tens and ones above and ones alone below: two digits minus one.
    QTest::addColumn<QString>("modeButton");
    QTest::addColumn<QString>("shape"); // which of Text1..Text5 hold a digit afterwards

    // clang-format off
    QTest::newRow("2桁-1桁") << "Command5" << "-xx-x";
    QTest::newRow("3桁-2桁") << "Command8" << "xxxxx";
    QTest::newRow("2桁-2桁") << "Command4" << "-xxxx";
    // clang-format on
}

void TestForm2::modes()
{
    QFETCH(QString, modeButton);
    QFETCH(QString, shape);

    // A graded exercise with a parent's letters in every operand cell and answers typed in,
    // so a cell the mode leaves alone or forgets to empty shows.
    for (int i = 0; i < 6; ++i) {
        for (int array = 1; array <= 5; ++array)
            type(QStringLiteral("Text%1(%2)").arg(array).arg(i), "a");
    }
    // The letters read as 0, so each difference is 0, while the answer reads 111. Every mark
    // therefore becomes ×, which the check after the mode press relies on.
    for (int n : answerCellNumbers)
        type(QStringLiteral("Text%1").arg(n), "1");
    // Moves the register off its starting value 7, so that a mode press which reset it would be
    // noticed below.
    click("Text18");
    click("Command1");
    QVERIFY(button("Command2")->isEnabled());
    QVERIFY(allVisible("Label8"));
    // Kept to show that a mode press hides the old differences without rewriting their texts.
    const QStringList graded = answerLabelTexts();

    click(modeButton);
    for (int i = 0; i < 6; ++i) {
        for (int array = 1; array <= 5; ++array) {
            const QString value = operand(array, i);
            // Compared with '0' and '9' directly, since QChar::isDigit() would also accept
            // full-width digits.
            if (shape[array - 1] == u'x')
                QVERIFY2(
                    value.size() == 1 && value[0] >= u'0' && value[0] <= u'9', qPrintable(value));
            else
                QVERIFY2(value.isEmpty(), qPrintable(value));
        }
    }
    for (int n : answerCellNumbers)
        QVERIFY(cell(QStringLiteral("Text%1").arg(n))->text().isEmpty());
    QVERIFY(!anyVisible("Label8"));
    QCOMPARE(marks(), QStringLiteral("××××××")); // hidden, not rewritten
    QVERIFY(!anyVisible("Label9"));
    QCOMPARE(answerLabelTexts(), graded);
    QVERIFY(!button("Command2")->isEnabled());
    QCOMPARE(label("Label1")->text(), QStringLiteral("18"));
    // The register is more than a number on a label: the keypad's 2 must still land in Text18
    // after the mode press.
    click("Command18");
    QCOMPARE(cell("Text18")->text(), QStringLiteral("2"));
}

// The order inside firstPass matters, as each draw uses up the next digit of the sequence. In the
// last row the tens are drawn in the first pass as well and then replaced.
void TestForm2::drawOrder_data()
{
    QTest::addColumn<QString>("modeButton");
    QTest::addColumn<QList<int>>("firstPass"); // the operand arrays drawn in each problem
    QTest::addColumn<bool>("tensRedrawn");

    QTest::newRow("2桁-1桁") << "Command5" << QList<int> {2, 3, 5} << false;
    QTest::newRow("3桁-2桁") << "Command8" << QList<int> {1, 2, 3, 4, 5} << false;
    QTest::newRow("2桁-2桁") << "Command4" << QList<int> {2, 3, 4, 5} << true;
}

// With the generator's state and the clock fixed, a press must give exactly the digits that
// one reseed and then draws in problem order give.
void TestForm2::drawOrder()
{
    QFETCH(QString, modeButton);
    QFETCH(QList<int>, firstPass);
    QFETCH(bool, tensRedrawn);

    DrillRandom &generator = DrillRandom::instance();
    generator.setClock([] { return fixedNow; });
    constexpr std::uint64_t state = 20240601;

    generator.setState(state);
    // The press reseeds from the clock, fixed to this same value, so starting both runs from
    // `state` gives both the same sequence.
    generator.reseed(fixedNow);
    // Indexed [problem][array], with array 0 unused. Arrays that are not drawn stay null strings,
    // which compare equal to the text of an empty cell.
    QString expected[6][6];
    for (int i = 0; i < 6; ++i) {
        for (int array : firstPass)
            expected[i][array] = RandomDigitText();
    }
    // A second pass over all problems, not a redraw inside the first: the ones of problem 5 are
    // drawn before the new tens of problem 0. The first tens are overwritten, but their draws must
    // still be made or every later digit would shift.
    if (tensRedrawn) {
        for (int i = 0; i < 6; ++i) {
            // Both digits are drawn again together, also when they are equal. Comparing the
            // strings is enough because each is a single digit.
            do {
                expected[i][2] = RandomDigitText();
                expected[i][4] = RandomDigitText();
            } while (!(expected[i][2] > expected[i][4]));
        }
    }
    // Marks where the generator stands after the expected draws. The press must leave it at the
    // same place, or the value drawn at the end differs.
    const double nextDraw = generator.next();

    generator.setState(state);
    click(modeButton);
    for (int i = 0; i < 6; ++i) {
        for (int array = 1; array <= 5; ++array)
            QCOMPARE(operand(array, i), expected[i][array]);
    }
    // Not one draw more or fewer than that.
    QCOMPARE(generator.next(), nextDraw);
}

// With the greater tens digit on top, the closest pair is like 10 - 09 = 1 and the widest 99 - 00
// = 99, which gives the limits 1 and 99. The fixed state and clock make the 300 presses, 1800
// problems, the same on every run.
void TestForm2::twoDigitDifferencesStayPositive()
{
    DrillRandom &generator = DrillRandom::instance();
    generator.setClock([] { return fixedNow; });
    generator.setState(7);
    for (int press = 0; press < 300; ++press) {
        click("Command4");
        for (int i = 0; i < 6; ++i) {
            QVERIFY(operand(1, i).isEmpty());
            QVERIFY2(operand(2, i) > operand(4, i), qPrintable(operand(2, i) + operand(4, i)));
            const int minuend = QString(operand(2, i) + operand(3, i)).toInt();
            const int subtrahend = QString(operand(4, i) + operand(5, i)).toInt();
            QVERIFY(minuend - subtrahend >= 1);
            QVERIFY(minuend - subtrahend <= 99);
        }
    }
    click("Command1");
    for (const QString &difference : answerLabelTexts()) {
        // toInt() gives 0 for a text that is not a number, so a label still holding its design
        // caption fails the lower limit.
        const int value = difference.toInt();
        QVERIFY2(value >= 1 && value <= 99, qPrintable(difference));
    }
}

void TestForm2::grading_data()
{
    QTest::addColumn<QString>("operands"); // Text1 .. Text5, '_' empty
    QTest::addColumn<QString>("answer"); // hundreds tens ones, '_' empty
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("mark");

    // clang-format off
    QTest::newRow("52-5 written right") << "_52_5" << "_47" << "47" << "○";
    QTest::newRow("leading zero") << "_52_5" << "047" << "47" << "○";
    QTest::newRow("one place too far left") << "_52_5" << "47_" << "47" << "○";
    // The three cells are joined before they are read, and an empty one adds nothing: "4", "", "7"
    // become "47". That is also why "47_" counts as right.
    QTest::newRow("gap closes up") << "_52_5" << "4_7" << "47" << "○";
    QTest::newRow("wrong ones") << "_52_5" << "_46" << "47" << "×";
    QTest::newRow("empty answer to a real difference") << "_52_5" << "___" << "47" << "×";
    QTest::newRow("borrow") << "_5237" << "_15" << "15" << "○";
    QTest::newRow("three digits minus two") << "12345" << "_78" << "78" << "○";
    QTest::newRow("hundreds stay") << "91111" << "900" << "900" << "○";
    QTest::newRow("equal operands") << "_4747" << "__0" << "0" << "○";
    // 05 - 9 is -4. The minus is part of the answer and takes a cell of its own, so a bare 4 is
    // wrong and "-" before the 4 is right.
    QTest::newRow("negative without a minus") << "_05_9" << "__4" << "-4" << "×";
    QTest::newRow("negative with a typed minus") << "_05_9" << "_-4" << "-4" << "○";
    QTest::newRow("minus far left, gap closes up") << "_05_9" << "-_4" << "-4" << "○";
    // Reading stops at the first character that does not fit: "1a2" gives 1 and "a12" gives 0,
    // neither of them 12.
    QTest::newRow("letter ends the reading") << "_12__" << "1a2" << "12" << "×";
    QTest::newRow("letter first reads 0") << "_12__" << "a12" << "12" << "×";
    QTest::newRow("parent's minuend without hundreds") << "_53__" << "_53" << "53" << "○";
    // The minuend is read as one number, not digit by digit: "a53" is 0, not 53, and 0 - 1 = -1.
    QTest::newRow("letter operand reads 0") << "a53_1" << "_-1" << "-1" << "○";
    QTest::newRow("full-width digit is not a digit") << "__3_1" << "__２" << "2" << "×";
    // clang-format on
}

// Works on problem 1, which has neighbours on both sides, so a mark or difference written to the
// wrong index shows up.
void TestForm2::grading()
{
    QFETCH(QString, operands);
    QFETCH(QString, answer);
    QFETCH(QString, difference);
    QFETCH(QString, mark);

    typeCells({"Text1(1)", "Text2(1)", "Text3(1)", "Text4(1)", "Text5(1)"}, operands);
    typeCells({"Text10", "Text15", "Text20"}, answer);

    click("Command1");
    QCOMPARE(label("Label9(1)")->text(), difference);
    QVERIFY(!label("Label9(1)")->isVisible());
    QVERIFY(allVisible("Label8"));
    QCOMPARE(label("Label8(1)")->text(), mark);
    // The other, empty problems are all right.
    QCOMPARE(marks().remove(1, 1), QStringLiteral("○○○○○"));
    QVERIFY(button("Command2")->isEnabled());
    // Grading reads the answer but must not tidy it: what was typed in the tens cell, even an
    // empty cell or a minus, is still there.
    QCOMPARE(cell("Text15")->text(), answer[1] == u'_' ? QString() : QString(answer[1]));
}

// Empty operands and an empty answer all read as 0, and 0 - 0 = 0 counts as right. The second
// press shows that grading again changes nothing.
void TestForm2::gradingEmptyScreen()
{
    click("Command1");
    QCOMPARE(marks(), QStringLiteral("○○○○○○"));
    QCOMPARE(answerLabelTexts(), QStringList(6, QStringLiteral("0")));
    click("Command1");
    QCOMPARE(marks(), QStringLiteral("○○○○○○"));
}

// 30 - 5 = 25 is marked right. Changing the ones to 6 makes the answer 26, but the mark follows
// with the next grading, not with the key press.
void TestForm2::answerChangedAfterGradingKeepsItsMark()
{
    typeCells({"Text2(0)", "Text3(0)", "Text5(0)"}, "305");
    typeCells({"Text6", "Text7"}, "25");
    click("Command1");
    QCOMPARE(label("Label8(0)")->text(), QStringLiteral("○"));
    type("Text7", "6");
    QCOMPARE(label("Label8(0)")->text(), QStringLiteral("○"));
    click("Command1");
    QCOMPARE(label("Label8(0)")->text(), QStringLiteral("×"));
}

void TestForm2::resetKeepsRevealAndRegister()
{
    // 250 - 38 = 212, a difference unlike the 0 of the empty problems, so it can be recognised
    // after the reset.
    typeCells({"Text1(4)", "Text2(4)", "Text3(4)", "Text4(4)", "Text5(4)"}, "25038");
    typeCells({"Text13", "Text18", "Text23"}, "212");
    click("Text23");
    click("Command1");
    QCOMPARE(label("Label8(4)")->text(), QStringLiteral("○"));

    click("Command14");
    QCOMPARE(allCellTexts().join(QString()), QString());
    QVERIFY(!anyVisible("Label8"));
    QCOMPARE(label("Label8(4)")->text(), QStringLiteral("○"));
    // Unlike a mode press, which disables the button again, a reset leaves it usable.
    QVERIFY(button("Command2")->isEnabled());
    QCOMPARE(label("Label1")->text(), QStringLiteral("23"));

    // Still the differences of the problems graded before.
    QTest::mousePress(button("Command2"), Qt::RightButton);
    // Checked between press and release, while the right button is held down.
    QVERIFY(allVisible("Label9"));
    QCOMPARE(label("Label9(4)")->text(), QStringLiteral("212"));
    QTest::mouseRelease(button("Command2"), Qt::RightButton);

    // Grading the emptied screen replaces the kept differences, so 212 gives way to 0.
    click("Command1");
    QCOMPARE(answerLabelTexts(), QStringList(6, QStringLiteral("0")));
    click("Command17");
    QCOMPARE(cell("Text23")->text(), QStringLiteral("1"));
}

void TestForm2::resetBeforeGradingLeavesRevealLocked()
{
    // Fills the operands without grading, so the reset has something to clear while the
    // differences have not been written once.
    click("Command4");
    click("Command14");
    QCOMPARE(allCellTexts().join(QString()), QString());
    QVERIFY(!button("Command2")->isEnabled());
    QCOMPARE(label("Label9(0)")->text(), QStringLiteral("Label9"));
    QCOMPARE(label("Label1")->text(), QStringLiteral("7"));
}

DRILL_TEST_MAIN(TestForm2)
#include "tst_form2.moc"
