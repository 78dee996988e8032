#include "print/worksheet.h"

#include <QSet>
#include <QTest>

// Where a worksheet puts each problem on the page, with no screen and no painter: the signs
// outside the digit boxes, a slot for a carry or borrow in every column, the rows of working
// only for a two-digit multiplier, each rule as long as its widest row, problems spread over
// the page with the screen's numbers.
class TestSheetLayout : public QObject
{
    Q_OBJECT

private slots:
    void signOutsideTheBoxes_data();
    void signOutsideTheBoxes();
    void multiplicationRows_data();
    void multiplicationRows();
    void spreadOverThePage_data();
    void spreadOverThePage();
};

namespace {

using Kind = Worksheet::Kind;

Worksheet sheetOf(Kind kind, int places, const QList<Worksheet::Problem> &problems)
{
    Worksheet sheet;
    sheet.kind = kind;
    sheet.title = QStringLiteral("たし算（筆算）");
    sheet.places = places;
    sheet.problems = problems;
    return sheet;
}

SheetLayout onA4(const Worksheet &sheet)
{
    const QSizeF a4(210, 297);
    return SheetLayout::of(sheet, a4, QRectF(QPointF(), a4));
}

QList<QRectF> boxesOf(const DrawnProblem &problem)
{
    QList<QRectF> boxes;
    for (const DrawnProblem::Digit &digit : problem.given)
        boxes << digit.place;
    for (const QList<QRectF> &row : problem.answers)
        boxes << row;
    return boxes;
}

} // namespace

void TestSheetLayout::signOutsideTheBoxes_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("operands");
    QTest::addColumn<int>("columns");
    // clang-format off
    QTest::newRow("3 − 45") << Kind::Subtraction << QStringList {"3", "45"} << 2;
    QTest::newRow("532 − 14") << Kind::Subtraction << QStringList {"532", "14"} << 3;
    QTest::newRow("47 + 38") << Kind::Addition << QStringList {"47", "38"} << 3;
    QTest::newRow("5 + 96") << Kind::Addition << QStringList {"5", "96"} << 3;
    QTest::newRow("23 × 45") << Kind::Multiplication << QStringList {"23", "45"} << 4;
    QTest::newRow("8 × 7") << Kind::Multiplication << QStringList {"8", "7"} << 2;
    QTest::newRow("7 × 68") << Kind::Multiplication << QStringList {"7", "68"} << 3;
    // clang-format on
}

// The sign stands in a column of its own, beside the lower number; each column has one dotted
// slot, and every box is a box for one digit of at least 12 mm.
void TestSheetLayout::signOutsideTheBoxes()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, operands);
    QFETCH(int, columns);
    const SheetLayout layout = onA4(sheetOf(kind, kind == Kind::Multiplication ? 2 : 6,
        {
            {1, operands, {}}
    }));
    QCOMPARE(layout.problems.size(), 1);
    const DrawnProblem &problem = layout.problems[0];
    for (const QRectF &box : boxesOf(problem)) {
        QVERIFY(!box.intersects(problem.sign));
        QVERIFY(box.width() >= 12);
    }
    QVERIFY(problem.sign.top() > problem.given.first().place.top());
    QCOMPARE(problem.carries.size(), columns);
    QCOMPARE(problem.answers.last().size(), columns);
    // The ones columns of the numbers and of the answer stand one above the other.
    QCOMPARE(problem.given.last().place.right(), problem.answers.last().last().right());
    QCOMPARE(problem.signText,
        kind == Kind::Subtraction    ? QStringLiteral("−")
            : kind == Kind::Addition ? QStringLiteral("+")
                                     : QStringLiteral("×"));
}

void TestSheetLayout::multiplicationRows_data()
{
    QTest::addColumn<QStringList>("operands");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("boxes");
    QTest::newRow("8 × 7") << QStringList {"8", "7"} << 1 << QList<int> {2};
    QTest::newRow("47 × 6") << QStringList {"47", "6"} << 1 << QList<int> {3};
    QTest::newRow("23 × 45") << QStringList {"23", "45"} << 3 << QList<int> {3, 3, 4};
    QTest::newRow("7 × 68") << QStringList {"7", "68"} << 3 << QList<int> {2, 2, 3};
}

// A one-digit multiplier has the product's row alone; a two-digit one first a partial product
// per digit, the second one column further left. Each rule runs from the leftmost of the rows
// it separates to the ones column, no further.
void TestSheetLayout::multiplicationRows()
{
    QFETCH(QStringList, operands);
    QFETCH(int, rows);
    QFETCH(QList<int>, boxes);
    const SheetLayout layout = onA4(sheetOf(Kind::Multiplication, 2,
        {
            {1, operands, {}}
    }));
    const DrawnProblem &problem = layout.problems[0];
    QCOMPARE(problem.answers.size(), rows);
    for (int r = 0; r < rows; ++r)
        QCOMPARE(problem.answers[r].size(), boxes[r]);
    const QList<QRectF> &product = problem.answers.last();
    const double ones = product.last().right();
    const double pitch = product[1].left() - product[0].left();
    QCOMPARE(problem.rules.size(), rows == 1 ? 1 : 2);
    for (const QLineF &rule : problem.rules) {
        QVERIFY(qAbs(rule.x2() - ones) < 0.1 * pitch);
        QVERIFY(rule.y1() > problem.sign.bottom());
    }
    QVERIFY(qAbs(problem.rules.last().x1() - product.first().left()) < 0.1 * pitch);
    if (rows == 3) {
        QVERIFY(qAbs(problem.answers[0].last().right() - ones) < 0.01);
        QVERIFY(qAbs(problem.answers[1].last().right() - (ones - pitch)) < 0.01);
        // The first rule reaches the second partial product's first digit, and the sign.
        const double leftmost = std::min(problem.sign.left(), problem.answers[1].first().left());
        QVERIFY(qAbs(problem.rules.first().x1() - leftmost) < 0.1 * pitch);
    }
}

void TestSheetLayout::spreadOverThePage_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("places");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("side");
    QTest::newRow("multiplication") << Kind::Multiplication << 2 << QList<int> {1, 2} << 1;
    QTest::newRow("addition") << Kind::Addition << 6 << QList<int> {1, 2, 3, 4, 5, 6} << 2;
    QTest::newRow("addition, some empty") << Kind::Addition << 6 << QList<int> {2, 6} << 2;
    QTest::newRow("times table") << Kind::TimesTable << 9 << QList<int> {1, 2, 3, 4, 5, 6, 7, 8, 9}
                                 << 1;
}

// The problems fill the page down to its last third, with the screen's numbers; two
// multiplications stand one above the other, each with half of the page.
void TestSheetLayout::spreadOverThePage()
{
    QFETCH(Kind, kind);
    QFETCH(int, places);
    QFETCH(QList<int>, numbers);
    QFETCH(int, side);
    QList<Worksheet::Problem> problems;
    for (int number : numbers)
        problems.append({
            number, {QStringLiteral("23"), QStringLiteral("45")},
             {                      }
        });
    const SheetLayout layout = onA4(sheetOf(kind, places, problems));
    QCOMPARE(layout.problems.size(), numbers.size());
    QSet<double> lefts;
    double bottom = 0;
    for (qsizetype k = 0; k < numbers.size(); ++k) {
        const DrawnProblem &problem = layout.problems[k];
        QCOMPARE(problem.number, numbers[k]);
        lefts << qRound(problem.numberPlace.left());
        for (const QRectF &box : boxesOf(problem)) {
            QVERIFY(layout.area.contains(box));
            bottom = std::max(bottom, box.bottom());
        }
    }
    QCOMPARE(lefts.size(), std::min(side, int(numbers.size())));
    if (numbers.size() == places)
        QVERIFY(bottom > layout.area.top() + layout.area.height() * 2 / 3);
}

QTEST_GUILESS_MAIN(TestSheetLayout)
#include "tst_sheetlayout.moc"
