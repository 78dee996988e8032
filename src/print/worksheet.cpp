#include "print/worksheet.h"

#include <algorithm>
#include <cmath>

bool Worksheet::isEmpty() const
{
    return std::none_of(problems.cbegin(), problems.cend(),
        [](const Problem &problem) { return problem.readable(); });
}

QList<int> Worksheet::leftOff() const
{
    QList<int> numbers;
    for (const Problem &problem : problems) {
        if (!problem.readable())
            numbers.append(problem.number);
    }
    return numbers;
}

QString Worksheet::shortTitle() const
{
    const qsizetype bracket = title.indexOf(u'（');
    return (bracket > 0 ? title.left(bracket) : title).trimmed();
}

QString Worksheet::fileName(QDate day) const
{
    return shortTitle() + u'-' + day.toString(Qt::ISODate) + QLatin1String(".pdf");
}

namespace {

// A problem is first drawn in units of one digit box's width, columns counted from the left
// of its widest row; the sheet then scales all problems alike and places them.
constexpr double pitch = 1.12; // from one column to the next
constexpr double boxHeight = 1.2;
constexpr double rowGap = 0.12;
constexpr double slotRow = 0.5; // the dotted slots' row, above or below the given numbers
constexpr double ruleSpace = 0.3;
constexpr double fieldWidth = 2.2; // a times-table number of up to four digits

double columnX(int column)
{
    return column * pitch;
}

QRectF boxAt(int column, double y)
{
    return {columnX(column), y, 1, boxHeight};
}

// The digits of `number` right-aligned so that its last digit stands in `lastColumn`.
void addGiven(DrawnProblem &drawn, const QString &number, int lastColumn, double y)
{
    const int first = lastColumn - int(number.size()) + 1;
    for (int k = 0; k < number.size(); ++k)
        drawn.given.append({boxAt(first + k, y), number.mid(k, 1)});
}

QList<QRectF> boxRow(int firstColumn, int lastColumn, double y)
{
    QList<QRectF> boxes;
    for (int c = firstColumn; c <= lastColumn; ++c)
        boxes.append(boxAt(c, y));
    return boxes;
}

void addSlots(DrawnProblem &drawn, int columns, double y)
{
    for (int c = 0; c < columns; ++c)
        drawn.carries.append(QRectF(columnX(c) + 0.22, y + 0.05, 0.56, slotRow - 0.12));
}

// A rule under the rows above it, from the leftmost of them and of the rows it stands over to
// the ones column.
void addRule(DrawnProblem &drawn, int firstColumn, int lastColumn, double y)
{
    drawn.rules.append(QLineF(columnX(firstColumn) - 0.06, y, columnX(lastColumn) + 1.06, y));
}

// Written as a teacher writes it on squared paper: operands right-aligned, the sign in a
// column of its own left of the lower number, a slot in each column for what is carried or
// borrowed (below the lower number when adding and multiplying, above the upper one when
// subtracting), and the rows of working only when the multiplier has two digits.
DrawnProblem shapeOf(Worksheet::Kind kind, const Worksheet::Problem &problem)
{
    using Kind = Worksheet::Kind;
    DrawnProblem drawn;
    drawn.number = problem.number;
    const QString &a = problem.operands[0];
    const QString &b = problem.operands[1];
    const int la = int(a.size());
    const int lb = int(b.size());
    const int widest = std::max(la, lb);
    drawn.signAfter = la;

    if (kind == Kind::TimesTable) {
        drawn.given.append({QRectF(0, 0, fieldWidth, boxHeight), a});
        drawn.sign = QRectF(fieldWidth + 0.15, 0, 1, boxHeight);
        drawn.given.append({QRectF(fieldWidth + 1.3, 0, fieldWidth, boxHeight), b});
        drawn.equals = QRectF(2 * fieldWidth + 1.45, 0, 1, boxHeight);
        drawn.answers.append({QRectF(2 * fieldWidth + 2.6, 0, fieldWidth + 0.6, boxHeight)});
        drawn.signText = QStringLiteral("×");
        drawn.signAfter = 1;
        return drawn;
    }

    if (kind == Kind::Subtraction) {
        const int columns = widest;
        addSlots(drawn, columns, 0);
        const double upper = slotRow;
        const double lower = upper + boxHeight + rowGap;
        addGiven(drawn, a, columns - 1, upper);
        addGiven(drawn, b, columns - 1, lower);
        drawn.sign = boxAt(-1, lower);
        drawn.signText = QStringLiteral("−");
        const double rule = lower + boxHeight + ruleSpace / 2;
        addRule(drawn, -1, columns - 1, rule);
        const double answer = rule + ruleSpace / 2;
        drawn.answers.append(boxRow(0, columns - 1, answer));
        drawn.resultSigns.append(boxAt(-1, answer));
        return drawn;
    }

    // Adding: one more column for the carry into it. Multiplying: as many columns as the two
    // numbers have digits together.
    const int columns = kind == Kind::Addition ? widest + 1 : la + lb;
    const int signColumn = columns - widest - 1;
    addGiven(drawn, a, columns - 1, 0);
    const double lower = boxHeight + rowGap;
    addGiven(drawn, b, columns - 1, lower);
    drawn.sign = boxAt(signColumn, lower);
    drawn.signText = kind == Kind::Addition ? QStringLiteral("+") : QStringLiteral("×");
    addSlots(drawn, columns, lower + boxHeight + rowGap / 2);
    double rule = lower + boxHeight + rowGap / 2 + slotRow + ruleSpace / 2;
    double row = rule + ruleSpace / 2;

    if (kind == Kind::Multiplication && lb > 1) {
        // One partial product per digit of the multiplier, each one column further left.
        int leftmost = columns;
        for (int k = 0; k < lb; ++k) {
            const int last = columns - 1 - k;
            const int first = std::max(0, last - la);
            leftmost = std::min(leftmost, first);
            drawn.answers.append(boxRow(first, last, row));
            drawn.resultSigns.append(boxAt(first - 1, row));
            row += boxHeight + rowGap;
        }
        addRule(drawn, std::min(signColumn, leftmost), columns - 1, rule);
        rule = row - rowGap + ruleSpace / 2;
        row = rule + ruleSpace / 2;
        addRule(drawn, 0, columns - 1, rule);
    } else {
        addRule(drawn, std::min(signColumn, 0), columns - 1, rule);
    }
    drawn.answers.append(boxRow(0, columns - 1, row));
    drawn.resultSigns.append(boxAt(-1, row));
    return drawn;
}

// Everything the problem draws, in its units.
QRectF boundsOf(const DrawnProblem &drawn)
{
    QRectF bounds = drawn.sign;
    for (const DrawnProblem::Digit &digit : drawn.given)
        bounds |= digit.place;
    for (const QList<QRectF> &row : drawn.answers) {
        for (const QRectF &box : row)
            bounds |= box;
    }
    for (const QRectF &slot : drawn.carries)
        bounds |= slot;
    for (const QLineF &rule : drawn.rules)
        bounds |= QRectF(rule.p1(), rule.p2()).normalized();
    return bounds;
}

DrawnProblem placed(const DrawnProblem &drawn, QPointF corner, double scale)
{
    const auto onPaper = [corner, scale](const QRectF &r) {
        return r.isNull() ? r : QRectF(corner + r.topLeft() * scale, r.size() * scale);
    };
    DrawnProblem paper = drawn;
    for (DrawnProblem::Digit &digit : paper.given)
        digit.place = onPaper(digit.place);
    for (QList<QRectF> &row : paper.answers) {
        for (QRectF &box : row)
            box = onPaper(box);
    }
    for (QRectF &r : paper.carries)
        r = onPaper(r);
    for (QRectF &r : paper.resultSigns)
        r = onPaper(r);
    for (QLineF &rule : paper.rules)
        rule = QLineF(corner + rule.p1() * scale, corner + rule.p2() * scale);
    paper.sign = onPaper(paper.sign);
    paper.equals = onPaper(paper.equals);
    return paper;
}

} // namespace

SheetLayout SheetLayout::of(const Worksheet &sheet, QSizeF paper, QRectF printable)
{
    // Room for a problem's number to its left, and the least space between problems.
    constexpr double numberWidth = 14;
    constexpr double columnGap = 10;
    constexpr double problemGap = 8;
    constexpr double scoreSide = 36;
    constexpr double headerGap = 8;
    constexpr double noteHeight = 8;

    SheetLayout layout;
    layout.area = QRectF(QPointF(0, 0), paper)
                      .adjusted(margin, margin, -margin, -margin)
                      .intersected(printable);
    const QRectF &area = layout.area;

    layout.score = QRectF(area.right() - scoreSide, area.top(), scoreSide, scoreSide);
    const double headerWidth = layout.score.left() - area.left() - headerGap;
    layout.title = QRectF(area.left(), area.top(), headerWidth, 13);
    layout.nameLine = QRectF(area.left(), area.top() + 17, headerWidth, 9);
    layout.dateLine = QRectF(area.left(), area.top() + 28, std::min(headerWidth, 80.0), 9);
    layout.note = QRectF(area.left(), area.bottom() - noteHeight, area.width(), noteHeight);

    QList<DrawnProblem> shapes;
    QList<QRectF> bounds;
    double width = 1;
    double tall = 1;
    for (const Worksheet::Problem &problem : sheet.problems) {
        if (!problem.readable())
            continue;
        shapes.append(shapeOf(sheet.kind, problem));
        bounds.append(boundsOf(shapes.last()));
        width = std::max(width, bounds.last().width());
        tall = std::max(tall, bounds.last().height());
    }

    const double top = layout.score.bottom() + headerGap;
    const double height = layout.note.top() - top;
    const int places = std::max({1, sheet.places, int(shapes.size())});
    auto boxFor = [&](int columns) {
        const int rows = (places + columns - 1) / columns;
        const double fitsAcross = (area.width() - columns * numberWidth - (columns - 1) * columnGap)
            / (columns * width);
        const double fitsDown = (height - (rows - 1) * problemGap) / (rows * tall);
        return std::max(0.0, std::min({largestBox, fitsAcross, fitsDown}));
    };
    // The fewest problems side by side that give boxes nearly as large as any arrangement:
    // stacked down a portrait page, the problems spread over it and keep room beside them for
    // working.
    double best = 0;
    for (int c = 1; c <= places; ++c)
        best = std::max(best, boxFor(c));
    int columns = 1;
    while (columns < places && boxFor(columns) < 0.9 * best)
        ++columns;
    const int rows = (places + columns - 1) / columns;
    layout.box = boxFor(columns);

    const double columnPitch = area.width() / columns;
    const double rowPitch = height / rows;
    const double blockWidth = numberWidth + width * layout.box;
    for (qsizetype k = 0; k < shapes.size(); ++k) {
        const double left
            = area.left() + (k % columns) * columnPitch + (columnPitch - blockWidth) / 2;
        const double y = top + (k / columns) * rowPitch;
        // The ones columns of the problems one above the other stand in one line.
        const QRectF &b = bounds[k];
        const QPointF corner(left + blockWidth - b.right() * layout.box, y - b.top() * layout.box);
        DrawnProblem paper = placed(shapes[k], corner, layout.box);
        const double firstRow = paper.given.isEmpty() ? y : paper.given.first().place.top();
        paper.numberPlace = QRectF(left, firstRow, numberWidth - 2, 8);
        layout.problems.append(paper);
    }
    return layout;
}
