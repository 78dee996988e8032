/*
 * Fills the screen's cells by name, clicks its buttons and reads the outcome back from labels and
 * cells. An exercise is written as strings with one character per cell and '_' for an empty one,
 * so "2345" sets up 23 × 45. Command1 grades both problems in one click: it fills the mark labels
 * and the answer labels, but shows just the marks. Each test and each data row gets a newly opened
 * screen, so none depends on what another left behind.
 */
#include "multiplication/form1.h"
#include "support/screendriver.h"
#include "support/testmain.h"
#include "ui/label.h"
#include "ui/linewidget.h"

#include <QImage>
#include <QTest>

// The multiplication screen as a child and a parent use it: the memo fields, the mode buttons
// and row-by-row grading. The keypad and "こたえあわせ" are tested with the other column screens
// (tst_columnscreen).
class TestForm1 : public QObject, private ScreenDriver<Form1>
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout();
    void separatorIsRedAndDotted();
    void initialState();

    void memoTakesEveryDigitAtTheCaret();
    void memoHasNoLengthLimit();

    void modes_data();
    void modes();

    void grading_data();
    void grading();
    void gradingEmptyScreen();
    void gradingRepeatsFromCurrentCells();

private:
    // The answer cells are numbered straight through: numbered(15, 20) is Text15 to Text34, ten
    // cells for problem 0, then ten for problem 1.
    static QStringList numbered(int first, int count)
    {
        return Labels::numberedCells(first, count);
    }
    // Tens and ones of the multiplicand, then tens and ones of the multiplier, which is the order
    // in which an operand string fills them.
    static QStringList operands(int problem)
    {
        QStringList names;
        for (int c = 1; c <= 4; ++c)
            names << QStringLiteral("Text%1(%2)").arg(c).arg(problem);
        return names;
    }
    // Hides the base class function of the same name, so the call inside has to be qualified.
    QString texts(const QStringList &names) const { return ScreenDriver::texts(names, "/"); }

    const QStringList m_marks = Labels::elements({"Label3", "Label4", "Label8"}, 2);
    // The right values for the rows that m_marks judges; grading fills them in but leaves them
    // hidden.
    const QStringList m_answers = Labels::elements({"Label1", "Label2", "Label10"}, 2);
};

void TestForm1::init()
{
    // QtTest runs this before each test function and data row and skips the test if the check
    // fails.
    QVERIFY(openScreen());
}

void TestForm1::cleanup()
{
    closeScreen();
}

void TestForm1::layout()
{
    QCOMPARE(form()->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form()->windowTitle(), QStringLiteral("掛け算(筆算）"));
    QCOMPARE(form()->size(), QSize(630, 380));
    QVERIFY(!(form()->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(form()->windowFlags() & Qt::WindowMinimizeButtonHint));

    // Places copied from the design, twips / 15; problem 1 stands 3480 twips further right.
    QCOMPARE(cell("Text1(0)")->geometry(), QRect(88, 48, 25, 30));
    QCOMPARE(cell("Text4(1)")->geometry(), QRect(352, 80, 25, 30));
    QCOMPARE(cell("Text15")->geometry(), QRect(56, 120, 25, 30));
    QCOMPARE(cell("Text18")->geometry(), QRect(24, 152, 25, 30));
    QCOMPARE(cell("Text24")->geometry(), QRect(120, 200, 25, 30));
    // The counterpart of Text18 in problem 1: 24 + 3480 / 15 = 24 + 232 = 256, at the same height.
    QCOMPARE(cell("Text28")->geometry(), QRect(256, 152, 25, 30));
    QCOMPARE(cell("Text34")->geometry(), QRect(352, 200, 25, 30));
    QCOMPARE(label("Label7(1)")->geometry(), QRect(288, 80, 25, 30));
    QCOMPARE(label("Label7(1)")->text(), QStringLiteral("×"));
    QCOMPARE(label("Label4(1)")->geometry(), QRect(384, 160, 17, 17));
    QCOMPARE(label("Label10(1)")->geometry(), QRect(408, 200, 49, 25));
    QCOMPARE(label("Label1(0)")->geometry(), QRect(176, 120, 33, 25));
    QCOMPARE(label("Label9")->geometry(), QRect(256, 8, 49, 25));
    QCOMPARE(cell("Text5")->geometry(), QRect(472, 8, 57, 18));
    QCOMPARE(cell("Text7")->geometry(), QRect(472, 56, 57, 18));
    QCOMPARE(button("Command17")->geometry(), QRect(480, 96, 33, 33));
    QCOMPARE(button("Command25")->geometry(), QRect(544, 160, 33, 33));
    QCOMPARE(button("Command26")->geometry(), QRect(480, 192, 33, 33));
    QCOMPARE(button("Command27")->geometry(), QRect(512, 192, 65, 33));
    QCOMPARE(button("Command15")->geometry(), QRect(376, 328, 81, 25));
    QCOMPARE(button("Command3")->geometry(), QRect(264, 344, 81, 25));
    QCOMPARE(button("Command9")->geometry(), QRect(496, 264, 105, 33));
    QCOMPARE(form()->controls().widget("Frame1")->geometry(), QRect(360, 248, 105, 113));

    auto *line2 = qobject_cast<LineWidget *>(form()->controls().widget("Line2(1)"));
    QVERIFY(line2);
    QCOMPARE(line2->from(), QPoint(256, 192));
    QCOMPARE(line2->to(), QPoint(432, 192));
    QCOMPARE(line2->lineWidth(), 3);

    QCOMPARE(button("Command15")->text(), QStringLiteral("九九"));
    QCOMPARE(button("Command13")->text(), QStringLiteral("たし算に行く"));
    QCOMPARE(button("Command8")->text(), QStringLiteral("1桁×2桁"));
    QCOMPARE(label("Label11")->text(), QStringLiteral("メモ"));
    QCOMPARE(cell("Text15")->characterLimit(), 1);
    QCOMPARE(cell("Text2(1)")->characterLimit(), 1);
    QCOMPARE(cell("Text6")->palette().color(QPalette::Text), QColor(0, 0, 255));
    QCOMPARE(cell("Text6")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(label("Label3(0)")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The text has the colour of its own background, so a child cannot see it. The tests still
    // read it with text() to learn which cell the keypad writes to.
    QCOMPARE(label("Label9")->palette().color(QPalette::WindowText),
        qobject_cast<Label *>(label("Label9"))->background());
}

void TestForm1::separatorIsRedAndDotted()
{
    auto *line = qobject_cast<LineWidget *>(form()->controls().widget("Line3"));
    QVERIFY(line);
    QCOMPARE(line->from(), QPoint(240, 48));
    QCOMPARE(line->to(), QPoint(240, 232));
    QCOMPARE(line->lineWidth(), 3);

    // Down the middle of the line: red dots with gaps between them.
    const QImage image = line->grab().toImage();
    // from() and to() count from the parent's corner but the image from the widget's own, so the
    // widget's position is taken off.
    const int x = line->from().x() - line->x();
    int red = 0;
    int other = 0;
    // The end point is left out, so 232 - 48 = 184 pixels are counted, each as pure red or as
    // other.
    for (int y = line->from().y() - line->y(); y < line->to().y() - line->y(); ++y)
        (image.pixelColor(x, y) == QColor(255, 0, 0) ? red : other)++;
    // More than 40 of each rules out a solid line (184 red, 0 other) as well as a missing one (0
    // red, 184 other).
    QVERIFY2(
        red > 40 && other > 40, qPrintable(QStringLiteral("%1 red, %2 other").arg(red).arg(other)));
}

void TestForm1::initialState()
{
    // Label9 holds the number of the cell chosen last; before any click that is Text17, the ones
    // cell of problem 0's first row.
    QCOMPARE(label("Label9")->text(), QStringLiteral("17"));
    QVERIFY(!button("Command2")->isEnabled());
    QCOMPARE(visibleCount(m_marks + m_answers), 0);
    for (int i = 0; i < 2; ++i) {
        for (const QString &name : operands(i))
            QVERIFY(cell(name)->text().isEmpty());
    }
    for (const QString &name : numbered(15, 20) + numbered(5, 3))
        QVERIFY(cell(name)->text().isEmpty());
}

void TestForm1::memoTakesEveryDigitAtTheCaret()
{
    click("Text6");
    click("Command17");
    click("Command18");
    click("Command19");
    QCOMPARE(cell("Text6")->text(), QStringLiteral("123"));

    // Back over "3" with the arrow key: the next digit goes in before it.
    pressKey(cell("Text6"), Qt::Key_Left);
    // The caret stands between 2 and 3 and has to survive the click on a keypad button, or the
    // result would be 1230.
    click("Command26");
    QCOMPARE(cell("Text6")->text(), QStringLiteral("1203"));

    click("Command27");
    QVERIFY(cell("Text6")->text().isEmpty());
    QVERIFY(cell("Text6")->hasFocus());
}

void TestForm1::memoHasNoLengthLimit()
{
    click("Text7");
    for (int k = 0; k < 40; ++k)
        click("Command22");
    QCOMPARE(cell("Text7")->text(), QString(40, '6'));
    typeText(cell("Text7"), "+1=ぴよ");
    QCOMPARE(cell("Text7")->text(), QString(40, '6') + QStringLiteral("+1=ぴよ"));
}

void TestForm1::modes_data()
{
    QTest::addColumn<QString>("modeButton");
    QTest::addColumn<QString>("shape"); // which of Text1..Text4 hold a digit afterwards
    // Digits drawn over both problems: the x's in the shape times two, so "-xxx" gives 3 × 2 = 6.
    QTest::addColumn<int>("draws");

    // clang-format off
    QTest::newRow("1桁×1桁") << "Command5" << "-x-x" << 4;
    QTest::newRow("2桁×1桁") << "Command7" << "xx-x" << 6;
    QTest::newRow("1桁×2桁") << "Command8" << "-xxx" << 6;
    QTest::newRow("2桁×2桁") << "Command4" << "xxxx" << 8;
    // clang-format on
}

void TestForm1::modes()
{
    QFETCH(QString, modeButton);
    QFETCH(QString, shape);
    QFETCH(int, draws);

    // A graded exercise: a parent's "0" in every operand cell, digits in every answer cell,
    // a scratch number in the memo and the keypad on problem 1.
    for (int i = 0; i < 2; ++i)
        typeCells(operands(i), "0000");
    for (const QString &name : numbered(15, 20))
        type(name, "1");
    type("Text5", "42");
    click("Text26");
    click("Command1");
    // Checked here so that finding the button disabled later proves that the mode button did it.
    QVERIFY(button("Command2")->isEnabled());

    click(modeButton);
    int filled = 0;
    for (int i = 0; i < 2; ++i) {
        const QStringList names = operands(i);
        for (int c = 0; c < 4; ++c) {
            const QString value = cell(names[c])->text();
            // Cells outside the shape held "0" before, so an empty one shows that the mode clears
            // them and does not merely skip them.
            if (shape[c] == 'x') {
                QVERIFY2(value.size() == 1 && value[0].isDigit(), qPrintable(names[c]));
                ++filled;
            } else {
                QVERIFY2(value.isEmpty(), qPrintable(names[c]));
            }
        }
    }
    QCOMPARE(filled, draws);
    for (const QString &name : numbered(15, 20))
        QVERIFY2(cell(name)->text().isEmpty(), qPrintable(name));
    QCOMPARE(visibleCount(m_marks + m_answers), 0);
    QVERIFY(!button("Command2")->isEnabled());
    QCOMPARE(cell("Text5")->text(), QStringLiteral("42"));
    QCOMPARE(label("Label9")->text(), QStringLiteral("26"));
}

// Each answer row is read from left to right. Empty cells and blanks are passed over, the first
// other character that is not an ASCII digit ends the number, and a row without digits counts as
// 0. The mark compares numbers, not cell positions.
void TestForm1::grading_data()
{
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("operands"); // Text1 Text2 Text3 Text4, '_' empty
    QTest::addColumn<QString>("first"); // hundreds tens ones
    // There is no ones cell in this row, so 23 × 4 tens is written as 92, not 920.
    QTest::addColumn<QString>("second"); // thousands hundreds tens
    QTest::addColumn<QString>("product"); // thousands hundreds tens ones
    // Each partial product uses one multiplier cell, the product both cells read as one number.
    // With "234a" the ones cell counts as 0 and "4a" reads as 4, giving 0, 92 and 23 × 4 = 92.
    QTest::addColumn<QString>("answers"); // first/second/product as the answer labels show them
    QTest::addColumn<QString>("marks"); // first, second, product

    // clang-format off
    QTest::newRow("23×45 written right") << 0 << "2345" << "115" << "_92" << "1035" << "115/92/1035" << "○○○";
    QTest::newRow("23×45 on problem 1") << 1 << "2345" << "115" << "_92" << "1035" << "115/92/1035" << "○○○";
    // The row reads as 920 where 92 is wanted. The product has a mark of its own and stays right.
    QTest::newRow("second row written as 920") << 0 << "2345" << "115" << "920" << "1035" << "115/92/1035" << "○×○";
    QTest::newRow("second row one place right") << 0 << "2345" << "115" << "092" << "1035" << "115/92/1035" << "○○○";
    QTest::newRow("gap closes up: 8, empty, 1") << 0 << "_9_9" << "8_1" << "___" << "__81" << "81/0/81" << "○○○";
    QTest::newRow("digits to the right: empty, 8, 1") << 0 << "_9_9" << "_81" << "___" << "_081" << "81/0/81" << "○○○";
    QTest::newRow("letter stops the reading at 1") << 0 << "_1_1" << "1a2" << "___" << "___1" << "1/0/1" << "○○○";
    // The row counts as 1 but 3 × 4 = 12 is wanted. The row above passes because 1 is the right
    // answer there.
    QTest::newRow("letter makes 12 read 1") << 0 << "_3_4" << "1a2" << "___" << "__12" << "12/0/12" << "×○○";
    QTest::newRow("blank between digits is ignored") << 0 << "_3_4" << "1 2" << "___" << "1 2_" << "12/0/12" << "○○○";
    QTest::newRow("47×6, second row blank") << 0 << "47_6" << "282" << "___" << "_282" << "282/0/282" << "○○○";
    QTest::newRow("47×6, second row zeros") << 0 << "47_6" << "282" << "000" << "_282" << "282/0/282" << "○○○";
    QTest::newRow("47×6, product left blank") << 0 << "47_6" << "282" << "___" << "____" << "282/0/282" << "○○×";
    QTest::newRow("one-digit multiplicand 7×38") << 1 << "_738" << "_56" << "21_" << "_266" << "56/21/266" << "○○○";
    QTest::newRow("99×99 fills every cell") << 0 << "9999" << "891" << "891" << "9801" << "891/891/9801" << "○○○";
    // The product comes from the multiplier as it reads, not from the partial products.
    QTest::newRow("letter as multiplier ones") << 0 << "234a" << "__0" << "_92" << "__92" << "0/92/92" << "○○○";
    // The full-width 6 ends the reading before any digit, so the row counts as 0.
    QTest::newRow("full-width digit is not a digit") << 0 << "_2_3" << "__６" << "___" << "___6" << "6/0/6" << "×○○";
    // clang-format on
}

void TestForm1::grading()
{
    QFETCH(int, problem);
    QFETCH(QString, operands);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, product);
    QFETCH(QString, answers);
    QFETCH(QString, marks);

    // For problem 1 the base is 25, so the three rows are Text25 to Text27, Text28 to Text30 and
    // Text31 to Text34.
    const int base = 15 + 10 * problem;
    // The fetched column hides the member function of the same name, hence this->.
    typeCells(this->operands(problem), operands);
    typeCells(numbered(base, 3), first);
    typeCells(numbered(base + 3, 3), second);
    typeCells(numbered(base + 6, 4), product);
    type("Text7", "99");
    // Sets Label9 to 16, so the check further down can tell whether grading moved the chosen cell.
    click("Text16");

    click("Command1");
    const auto ofProblem = [problem](std::initializer_list<const char *> arrays) {
        QStringList names;
        for (const char *array : arrays)
            names << QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(problem);
        return names;
    };
    QCOMPARE(texts(ofProblem({"Label1", "Label2", "Label10"})), answers);
    QCOMPARE(texts(ofProblem({"Label3", "Label4", "Label8"})).remove('/'), marks);
    // One click grades both problems, so six marks show although one problem was filled in.
    QCOMPARE(visibleCount(m_marks), 6);
    QCOMPARE(visibleCount(m_answers), 0);
    QVERIFY(button("Command2")->isEnabled());

    // The other problem is empty, so all its rows are right; nothing else has moved.
    const QString other = QString::number(1 - problem);
    QCOMPARE(label("Label8(" + other + ")")->text(), QStringLiteral("○"));
    QCOMPARE(label("Label10(" + other + ")")->text(), QStringLiteral("0"));
    QCOMPARE(cell("Text7")->text(), QStringLiteral("99"));
    QCOMPARE(label("Label9")->text(), QStringLiteral("16"));
    QCOMPARE(cell(QStringLiteral("Text%1").arg(base + 6))->text(),
        product[0] == '_' ? QString() : QString(product[0]));
}

// Empty cells read as 0 and 0 × 0 = 0, so all six rows are right.
void TestForm1::gradingEmptyScreen()
{
    click("Command1");
    QCOMPARE(texts(m_marks).remove('/'), QStringLiteral("○○○○○○"));
    QCOMPARE(texts(m_answers), QStringLiteral("0/0/0/0/0/0"));
    QCOMPARE(visibleCount(m_marks), 6);
    QVERIFY(button("Command2")->isEnabled());
}

void TestForm1::gradingRepeatsFromCurrentCells()
{
    typeCells(operands(1), "2345");
    typeCells(numbered(31, 4), "1035");
    click("Command1");
    QCOMPARE(label("Label8(1)")->text(), QStringLiteral("○"));

    type("Text34", "6"); // typing alone changes no mark
    QCOMPARE(label("Label8(1)")->text(), QStringLiteral("○"));
    click("Command1");
    QCOMPARE(label("Label8(1)")->text(), QStringLiteral("×"));

    type("Text4(1)", "2"); // the parent changes the problem to 23 × 42 = 966
    // The '_' has to empty Text31, which still holds the 1 of 1035; otherwise the product would
    // read 1966.
    typeCells(numbered(31, 4), "_966");
    click("Command1");
    QCOMPARE(label("Label8(1)")->text(), QStringLiteral("○"));
    // The hidden answer follows the changed operand: 23 × 2 = 46 instead of 23 × 5 = 115.
    QCOMPARE(label("Label1(1)")->text(), QStringLiteral("46"));
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc file has to be included here,
// after the class.
DRILL_TEST_MAIN(TestForm1)
#include "tst_form1.moc"
