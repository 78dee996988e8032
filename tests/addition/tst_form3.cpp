/*
 * Opens one addition screen per test row and works it by widget name, as a user would: characters
 * go into the cells, buttons are clicked, and the outcome is read back from labels and cells. init
 * opens the screen and cleanup closes it, so no row sees what another typed. The _data methods
 * supply the rows for modes and grading. A problem has the same index in its Text1 to Text4
 * operand cells, its Label8 mark and its Label9 sum.
 */
#include "addition/form3.h"
#include "common/numberrules.h"
#include "support/screendriver.h"
#include "support/testmain.h"
#include "ui/button.h"
#include "ui/label.h"

#include <QTest>

// The addition screen as a child and a parent use it: typing, the mode buttons and grading.
// The keypad and "こたえあわせ" are tested with the other column screens (tst_columnscreen).
class TestForm3 : public QObject, private ScreenDriver<Form3>
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout();
    void initialState();

    void modes_data();
    void modes();

    void grading_data();
    void grading();
    void gradingEmptyScreen();

private:
    // The six marks run together in index order, so one comparison covers the whole screen.
    QString marks() const { return texts(Labels::elements({"Label8"}, 6)); }
};

void TestForm3::init()
{
    // A failure here makes Qt Test skip the test body, so no test goes looking for widgets on a
    // screen that did not open.
    QVERIFY(openScreen());
}

void TestForm3::cleanup()
{
    closeScreen();
}

void TestForm3::layout()
{
    QCOMPARE(form()->objectName(), QStringLiteral("Form3"));
    QCOMPARE(form()->windowTitle(), QStringLiteral("足し算(筆算）"));
    QCOMPARE(form()->size(), QSize(625, 416));
    QVERIFY(!(form()->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(form()->windowFlags() & Qt::WindowMinimizeButtonHint));

    // Places copied from the design, twips / 15.
    QCOMPARE(cell("Text1(0)")->geometry(), QRect(48, 48, 25, 30));
    QCOMPARE(cell("Text4(5)")->geometry(), QRect(392, 208, 25, 30));
    QCOMPARE(cell("Text8")->geometry(), QRect(16, 120, 25, 33));
    QCOMPARE(cell("Text23")->geometry(), QRect(392, 248, 25, 33));
    QCOMPARE(label("Label8(1)")->geometry(), QRect(272, 48, 33, 25));
    QCOMPARE(label("Label9(3)")->geometry(), QRect(112, 256, 49, 25));
    QCOMPARE(button("Command2")->geometry(), QRect(96, 360, 81, 25));
    QCOMPARE(button("Command27")->geometry(), QRect(536, 248, 65, 33));
    QCOMPARE(label("Label7(2)")->text(), QStringLiteral("+"));
    QCOMPARE(button("Command4")->text(), QStringLiteral("2桁+2桁"));
    QCOMPARE(cell("Text5")->characterLimit(), 1);
    // The mask drops the vertical part of the alignment, which would otherwise make the comparison
    // fail.
    QCOMPARE(cell("Text5")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The numbering has a gap: no Text7 may exist, and the loop over the answer cells in modes
    // steps over 7 for the same reason.
    QVERIFY(!form()->findChild<QWidget *>(QStringLiteral("Text7")));
    QCOMPARE(label("Label8(0)")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(qobject_cast<Button *>(button("Command9"))->face(), QColor(0, 255, 0));
    // The register is there but cannot be seen: text and background alike.
    QCOMPARE(label("Label1")->palette().color(QPalette::WindowText),
        qobject_cast<Label *>(label("Label1"))->background());
    QVERIFY(label("Label1")->isVisible());
}

void TestForm3::initialState()
{
    QVERIFY(!button("Command2")->isEnabled());
    for (int i = 0; i < 6; ++i) {
        QVERIFY(!label(QStringLiteral("Label8(%1)").arg(i))->isVisible());
        QVERIFY(!label(QStringLiteral("Label9(%1)").arg(i))->isVisible());
        QVERIFY(cell(QStringLiteral("Text1(%1)").arg(i))->text().isEmpty());
    }
    // The shell tests look for this same 6 when they check that an addition screen is fresh.
    QCOMPARE(label("Label1")->text(), QStringLiteral("6"));
}

void TestForm3::modes_data()
{
    // Character n of shape stands for cell Text n, and draws is the number of x times the six
    // problems: "-x-x" has two, so 12, and "-xxx" has three, so 18. Text1 and Text2 are the tens
    // and ones of the first number, Text3 and Text4 those of the second.
    QTest::addColumn<QString>("modeButton");
    QTest::addColumn<QString>("shape"); // which of Text1..Text4 hold a digit afterwards
    QTest::addColumn<int>("draws");

    // clang-format off
    QTest::newRow("1桁+1桁") << "Command5" << "-x-x" << 12;
    QTest::newRow("1桁+2桁") << "Command8" << "-xxx" << 18;
    QTest::newRow("2桁+1桁") << "Command7" << "xx-x" << 18;
    QTest::newRow("2桁+2桁") << "Command4" << "xxxx" << 24;
    // clang-format on
}

void TestForm3::modes()
{
    QFETCH(QString, modeButton);
    QFETCH(QString, shape);
    QFETCH(int, draws);

    // A graded exercise with a parent's digits in every operand cell and answers typed in.
    for (int i = 0; i < 6; ++i) {
        // Every operand cell gets a digit first, so a cell that the mode has to empty cannot pass
        // just because it was empty already.
        for (int c = 1; c <= 4; ++c)
            type(QStringLiteral("Text%1(%2)").arg(c).arg(i), "0");
    }
    type("Text6", "5");
    click("Command1");
    // Shows that the grading took effect; without this, finding Command2 disabled after the mode
    // button would prove nothing.
    QVERIFY(button("Command2")->isEnabled());

    click(modeButton);
    for (int i = 0; i < 6; ++i) {
        for (int c = 1; c <= 4; ++c) {
            const QString value = cell(QStringLiteral("Text%1(%2)").arg(c).arg(i))->text();
            if (shape[c - 1] == 'x')
                QVERIFY2(value.size() == 1 && value[0].isDigit(), qPrintable(value));
            else
                QVERIFY2(value.isEmpty(), qPrintable(value));
        }
        QVERIFY(!label(QStringLiteral("Label8(%1)").arg(i))->isVisible());
    }
    // Eighteen cells besides the operands, which the mode button has to empty whatever the mode.
    for (int n : {5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23})
        QVERIFY(cell(QStringLiteral("Text%1").arg(n))->text().isEmpty());
    QVERIFY(!button("Command2")->isEnabled());

    QStringList filled;
    for (int i = 0; i < 6; ++i) {
        for (int c = 1; c <= 4; ++c) {
            if (shape[c - 1] == 'x')
                filled << cell(QStringLiteral("Text%1(%2)").arg(c).arg(i))->text();
        }
    }
    QCOMPARE(filled.size(), draws);
}

void TestForm3::grading_data()
{
    // The expected readings follow from the rows: the cells are joined from left to right, and
    // empty ones drop out instead of counting as zero. So "7__1" is 7 + 1 = 8, not 71 or 70 + 1,
    // and the answer "1_5" reads 15.
    QTest::addColumn<QString>("operands"); // Text1 Text2 Text3 Text4, '_' empty
    QTest::addColumn<QString>("answer"); // hundreds tens ones, '_' empty
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("mark");

    // clang-format off
    QTest::newRow("47+38 written right") << "4738" << "_85" << "85" << "○";
    QTest::newRow("leading zero") << "4738" << "085" << "85" << "○";
    QTest::newRow("one place too far left") << "4738" << "85_" << "85" << "○";
    QTest::newRow("wrong ones") << "4738" << "_84" << "85" << "×";
    QTest::newRow("gap closes up") << "_78_" << "1_5" << "15" << "○";
    // Reading stops at the first character that is no digit: "1a5" gives 1 and "a15" gives 0, both
    // wrong against 15. An operand follows the same rule, so "a__1" is 0 + 1 = 1.
    QTest::newRow("letter ends the reading") << "_78_" << "1a5" << "15" << "×";
    QTest::newRow("letter first reads 0") << "_78_" << "a15" << "15" << "×";
    QTest::newRow("empty answer to a real sum") << "_7_8" << "___" << "15" << "×";
    QTest::newRow("empty tens operand drops out") << "_7_1" << "__8" << "8" << "○";
    QTest::newRow("tens only operand") << "7__1" << "__8" << "8" << "○";
    QTest::newRow("letter operand reads 0") << "a__1" << "__1" << "1" << "○";
    QTest::newRow("99+99 needs three cells") << "9999" << "198" << "198" << "○";
    QTest::newRow("full-width digit is not a digit") << "_1_1" << "__２" << "2" << "×";
    // Empty operands add up to 0, and a minus before the 0 still reads as 0, so the answer is
    // right.
    QTest::newRow("minus typed") << "____" << "_-0" << "0" << "○";
    // clang-format on
}

void TestForm3::grading()
{
    QFETCH(QString, operands);
    QFETCH(QString, answer);
    QFETCH(QString, sum);
    QFETCH(QString, mark);

    // Each row uses the problem with index 2; the four characters of operands and the three of
    // answer go to the named cells in order.
    typeCells({"Text1(2)", "Text2(2)", "Text3(2)", "Text4(2)"}, operands);
    typeCells({"Text10", "Text15", "Text20"}, answer);

    click("Command1");
    // The sum is expected whether the answer was right or wrong.
    QCOMPARE(label("Label9(2)")->text(), sum);
    QVERIFY(label("Label8(2)")->isVisible());
    QCOMPARE(label("Label8(2)")->text(), mark);
    QVERIFY(button("Command2")->isEnabled());
    // Grading leaves the cells as they were.
    QCOMPARE(cell("Text15")->text(), answer[1] == '_' ? QString() : QString(answer[1]));
}

void TestForm3::gradingEmptyScreen()
{
    // With nothing typed each problem is 0 + 0, and an empty answer also reads 0, so all six are
    // marked right.
    click("Command1");
    QCOMPARE(marks(), QStringLiteral("○○○○○○"));
    QCOMPARE(label("Label9(5)")->text(), QStringLiteral("0"));
    click("Command1"); // again, unchanged
    QCOMPARE(marks(), QStringLiteral("○○○○○○"));
}

// The class is declared in a .cpp file, so its moc output has to be included after it; without
// that the meta-object code is missing at link time.
DRILL_TEST_MAIN(TestForm3)
#include "tst_form3.moc"
