#include "print/sheetpainter.h"

#include "print/worksheet.h"
#include "ui/look.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

constexpr double pointsPerMm = 72 / 25.4;
const QColor ink(0, 0, 0);
const QColor givenBox(150, 150, 150);
const QColor answerBox(60, 60, 60);
// The results are written as a teacher marks a sheet, in red.
const QColor result(210, 0, 0);

// Draws in millimetres from the paper's corner on a device that counts in its own dots from
// the corner of what the printer can reach.
class Page
{
public:
    Page(QPainter &painter, const QPagedPaintDevice &device)
        : m_painter(painter)
        , m_dotsPerMm(device.logicalDpiX() / 25.4)
        , m_origin(device.pageLayout().paintRect(QPageLayout::Millimeter).topLeft())
    { }

    QRectF dots(const QRectF &mm) const
    {
        return {(mm.left() - m_origin.x()) * m_dotsPerMm, (mm.top() - m_origin.y()) * m_dotsPerMm,
            mm.width() * m_dotsPerMm, mm.height() * m_dotsPerMm};
    }
    QPointF dots(QPointF mm) const { return dots(QRectF(mm, QSizeF())).topLeft(); }

    void box(const QRectF &mm, const QColor &colour, double penMm)
    {
        m_painter.setPen(QPen(colour, penMm * m_dotsPerMm));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(dots(mm));
    }
    void dottedBox(const QRectF &mm, const QColor &colour, double penMm)
    {
        m_painter.setPen(QPen(colour, penMm * m_dotsPerMm, Qt::DotLine));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(dots(mm));
    }
    void line(QPointF from, QPointF to, double penMm, const QColor &colour = ink)
    {
        m_painter.setPen(QPen(colour, penMm * m_dotsPerMm, Qt::SolidLine, Qt::FlatCap));
        m_painter.drawLine(dots(from), dots(to));
    }
    // `heightMm` is the size of the characters; a text too wide for its place is made smaller.
    void text(const QRectF &mm, const QString &text, double heightMm, Qt::Alignment align,
        const QColor &colour = ink, bool bold = false)
    {
        QFont font(Fonts::designFace());
        font.setPointSizeF(heightMm * pointsPerMm);
        font.setBold(bold);
        m_painter.setFont(font);
        const QRectF place = dots(mm);
        const double wide = m_painter.fontMetrics().horizontalAdvance(text);
        if (wide > place.width() && wide > 0) {
            font.setPointSizeF(font.pointSizeF() * place.width() / wide);
            m_painter.setFont(font);
        }
        m_painter.setPen(colour);
        m_painter.drawText(place, int(align | Qt::AlignVCenter), text);
    }

    void sign(const QRectF &mm, const QString &text, double inkWidthMm, const QColor &colour = ink);

private:
    QPainter &m_painter;
    double m_dotsPerMm;
    QPointF m_origin;
};

// A sign drawn as wide as `inkWidth`, its ink centred in `place`: the plus, the minus and the
// times sign come out the same size whatever the font makes of them.
void Page::sign(const QRectF &mm, const QString &text, double inkWidthMm, const QColor &colour)
{
    // Measured by the glyphs' own outlines, in the device's dots: a font's bounding boxes are
    // not exact enough to centre a lone minus.
    QFont font(QString::fromUtf8(Fonts::designFamily));
    font.setPixelSize(1000);
    QPainterPath outline;
    outline.addText(QPointF(), font, text);
    const double measured = outline.boundingRect().width();
    if (measured <= 0)
        return;
    const double scale = inkWidthMm * m_dotsPerMm / measured;
    font.setPixelSize(std::max(1, qRound(1000 * scale)));
    QPainterPath sized;
    sized.addText(QPointF(), font, text);
    m_painter.setFont(font);
    m_painter.setPen(colour);
    m_painter.drawText(dots(mm).center() - sized.boundingRect().center(), text);
}

void paintHeader(
    Page &page, const SheetLayout &layout, const Worksheet &sheet, const QString &which)
{
    page.text(layout.title, sheet.title, 10, Qt::AlignLeft, ink, true);
    if (!which.isEmpty())
        page.text(layout.title, which, 5, Qt::AlignRight);
    const QRectF &name = layout.nameLine;
    page.text(QRectF(name.left(), name.top(), 20, name.height()), QStringLiteral("なまえ"), 5.5,
        Qt::AlignLeft);
    page.line({name.left() + 20, name.bottom()}, name.bottomRight(), 0.3);
    // 「　がつ　　にち」: room before each word for the month and the day.
    const QRectF &date = layout.dateLine;
    constexpr double room = 16;
    constexpr double word = 12;
    page.text(QRectF(date.left() + room, date.top(), word, date.height()), QStringLiteral("がつ"),
        5.5, Qt::AlignLeft);
    page.text(QRectF(date.left() + 2 * room + word, date.top(), word, date.height()),
        QStringLiteral("にち"), 5.5, Qt::AlignLeft);
    page.line(date.bottomLeft(), {date.left() + 2 * (room + word), date.bottom()}, 0.3);
    page.box(layout.score, answerBox, 0.6);
    page.text(QRectF(layout.score.topLeft() + QPointF(2, 1), QSizeF(layout.score.width() - 4, 5)),
        QStringLiteral("はなまる"), 3.5, Qt::AlignLeft, givenBox);
}

void paintAnswerHeader(
    Page &page, const SheetLayout &layout, const Worksheet &sheet, const QString &which)
{
    const QRectF &t = layout.title;
    page.text(QRectF(t.left(), t.top(), 30, t.height()), QStringLiteral("こたえ"), 10,
        Qt::AlignLeft, result, true);
    page.text(
        QRectF(t.left() + 32, t.top(), t.width() - 32, t.height()), sheet.title, 6, Qt::AlignLeft);
    if (!which.isEmpty())
        page.text(t, which, 5, Qt::AlignRight);
    const QList<int> leftOff = sheet.leftOff();
    if (leftOff.isEmpty())
        return;
    QStringList numbers;
    for (int number : leftOff)
        numbers << QStringLiteral("(%1)").arg(number);
    page.text(layout.note,
        numbers.join(u'・') + QStringLiteral("は数字として読めないため、のせていません。"), 4,
        Qt::AlignLeft);
}

// A result goes digit by digit into its boxes, right-aligned as a written number stands, a
// minus sign left of them; one too long for its boxes, or a times table's one box, takes the
// row's whole width.
void paintResult(Page &page, const QList<QRectF> &boxes, const QRectF &signPlace, QString text)
{
    if (boxes.isEmpty() || text.isEmpty())
        return;
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    if (boxes.size() > 1 && text.size() <= boxes.size()) {
        const qsizetype first = boxes.size() - text.size();
        if (negative) {
            const QRectF &box = first > 0 ? boxes[first - 1] : signPlace;
            page.sign(box, QStringLiteral("−"), box.width() * 0.5, result);
        }
        for (qsizetype k = 0; k < text.size(); ++k) {
            const QRectF &box = boxes[first + k];
            page.text(box, text.mid(k, 1), box.height() * 0.62, Qt::AlignHCenter, result);
        }
        return;
    }
    QRectF span = boxes.first();
    for (const QRectF &box : boxes)
        span |= box;
    const double inset = span.height() * 0.12;
    page.text(span.adjusted(inset, 0, -inset, 0), negative ? u'−' + text : text,
        span.height() * 0.62, Qt::AlignRight, result);
}

void paintProblem(
    Page &page, const Worksheet::Kind kind, const DrawnProblem &problem, const QStringList *results)
{
    const bool timesTable = kind == Worksheet::Kind::TimesTable;
    page.text(problem.numberPlace, QStringLiteral("(%1)").arg(problem.number), 5, Qt::AlignLeft);
    const double signWidth = problem.sign.width() * 0.62;
    // Drawn in the order they are read, so that a PDF reader finds "47+38".
    for (qsizetype k = 0; k < problem.given.size(); ++k) {
        if (k == problem.signAfter)
            page.sign(problem.sign, problem.signText, signWidth);
        const QRectF &place = problem.given[k].place;
        const QString &text = problem.given[k].text;
        // The times table's numbers stand free, as on the screen; column digits in boxes.
        if (!timesTable)
            page.box(place, givenBox, 0.25);
        page.text(place, text, place.height() * 0.62, Qt::AlignHCenter);
    }
    if (!problem.equals.isNull())
        page.sign(problem.equals, QStringLiteral("="), signWidth);
    for (const QRectF &slot : problem.carries)
        page.dottedBox(slot, givenBox, 0.25);
    for (const QList<QRectF> &row : problem.answers) {
        for (const QRectF &box : row)
            page.box(box, answerBox, 0.5);
    }
    for (const QLineF &rule : problem.rules)
        page.line(rule.p1(), rule.p2(), 0.8);
    if (!results)
        return;
    for (qsizetype r = 0; r < results->size() && r < problem.answers.size(); ++r) {
        paintResult(page, problem.answers[r], problem.resultSigns.value(r), results->at(r));
    }
}

void paintPage(Page &page, const SheetLayout &layout, const Worksheet &sheet, const QString &which,
    bool withResults)
{
    if (withResults)
        paintAnswerHeader(page, layout, sheet, which);
    else
        paintHeader(page, layout, sheet, which);
    QList<const Worksheet::Problem *> readable;
    for (const Worksheet::Problem &problem : sheet.problems) {
        if (problem.readable())
            readable.append(&problem);
    }
    for (qsizetype k = 0; k < layout.problems.size() && k < readable.size(); ++k)
        paintProblem(
            page, sheet.kind, layout.problems[k], withResults ? &readable[k]->results : nullptr);
}

// The page that keeps the answers off the back of a problem sheet when both sides are printed.
void paintBlankPage(Page &page, const SheetLayout &layout)
{
    page.text(layout.note,
        QStringLiteral(
            "両面プリントで「こたえ」が問題のうらにならないよう、このページは白紙です。"),
        3.5, Qt::AlignHCenter, givenBox);
}

} // namespace

void paintWorksheets(QPainter &painter, QPagedPaintDevice &device, const QList<Worksheet> &sheets,
    bool withAnswers, bool twoSided)
{
    const QPageLayout pageLayout = device.pageLayout();
    const QSizeF paper = pageLayout.fullRect(QPageLayout::Millimeter).size();
    const QRectF printable = pageLayout.paintRect(QPageLayout::Millimeter);
    painter.setRenderHint(QPainter::Antialiasing);
    Page page(painter, device);
    QList<SheetLayout> layouts;
    for (const Worksheet &sheet : sheets)
        layouts.append(SheetLayout::of(sheet, paper, printable));
    // Each sheet says which it is when there are several, so its answers are found.
    const auto which = [&sheets](qsizetype k) {
        return sheets.size() > 1 ? QStringLiteral("%1まいめ").arg(k + 1) : QString();
    };
    bool first = true;
    const auto nextPage = [&] {
        if (!first)
            device.newPage();
        first = false;
    };
    for (qsizetype k = 0; k < sheets.size(); ++k) {
        nextPage();
        paintPage(page, layouts[k], sheets[k], which(k), false);
    }
    if (!withAnswers || sheets.isEmpty())
        return;
    if (twoSided && sheets.size() % 2 == 1) {
        nextPage();
        paintBlankPage(page, layouts.first());
    }
    for (qsizetype k = 0; k < sheets.size(); ++k) {
        nextPage();
        paintPage(page, layouts[k], sheets[k], which(k), true);
    }
}

QString writeWorksheetPdf(const QList<Worksheet> &sheets, bool withAnswers, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        QPdfWriter writer(&file);
        writer.setTitle(sheets.value(0).title);
        writer.setCreator(QStringLiteral("ぴよまる"));
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer))
            return file.errorString();
        // Whoever prints the file may print both sides.
        paintWorksheets(painter, writer, sheets, withAnswers, true);
        painter.end();
    }
    if (!file.commit())
        return file.errorString();
    return {};
}
