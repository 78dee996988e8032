#include "print/sheetpainter.h"

#include "print/worksheet.h"
#include "ui/look.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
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

private:
    QPainter &m_painter;
    double m_dotsPerMm;
    QPointF m_origin;
};

void paintHeader(Page &page, const SheetLayout &layout, const Worksheet &sheet)
{
    page.text(layout.title, sheet.title, 10, Qt::AlignLeft, ink, true);
    for (const auto &[place, caption] : {
             std::pair {layout.nameLine, "なまえ"},
              std::pair {layout.dateLine, "ひづけ"}
    }) {
        const QRectF label(place.left(), place.top(), 20, place.height());
        page.text(label, QString::fromUtf8(caption), 5.5, Qt::AlignLeft);
        page.line({label.right(), place.bottom()}, place.bottomRight(), 0.3);
    }
    page.box(layout.score, answerBox, 0.6);
    page.text(QRectF(layout.score.topLeft() + QPointF(2, 1), QSizeF(layout.score.width() - 4, 5)),
        QStringLiteral("はなまる"), 3.5, Qt::AlignLeft, givenBox);
}

void paintAnswerHeader(Page &page, const SheetLayout &layout, const Worksheet &sheet)
{
    const QRectF &t = layout.title;
    page.text(QRectF(t.left(), t.top(), 30, t.height()), QStringLiteral("こたえ"), 10,
        Qt::AlignLeft, result, true);
    page.text(
        QRectF(t.left() + 32, t.top(), t.width() - 32, t.height()), sheet.title, 6, Qt::AlignLeft);
}

// The result of one row goes digit by digit into its boxes, right-aligned as a written number
// stands; one that needs more characters than there are boxes, or a field without digit boxes,
// takes the row's whole width.
void paintResult(Page &page, const QList<QRectF> &boxes, const QString &text, bool rightAligned)
{
    if (boxes.isEmpty() || text.isEmpty())
        return;
    if (boxes.size() > 1 && text.size() <= boxes.size()) {
        const qsizetype first = boxes.size() - text.size();
        for (qsizetype k = 0; k < text.size(); ++k) {
            const QRectF &box = boxes[first + k];
            page.text(box, text.mid(k, 1), box.height() * 0.62, Qt::AlignHCenter, result);
        }
        return;
    }
    QRectF span = boxes.first();
    for (const QRectF &box : boxes)
        span = span.united(box);
    const double inset = span.height() * 0.12;
    page.text(span.adjusted(inset, 0, -inset, 0), text, span.height() * 0.62,
        rightAligned || boxes.size() > 1 ? Qt::AlignRight : Qt::AlignHCenter, result);
}

void paintProblem(
    Page &page, const Worksheet::Problem &problem, QPointF corner, double scale, bool withResults)
{
    auto onPaper = [corner, scale](const QRectF &place) {
        return QRectF(corner + place.topLeft() * scale, place.size() * scale);
    };
    QList<QList<QRectF>> resultBoxes(problem.results.size());
    QList<bool> rightAligned(problem.results.size());
    for (const Worksheet::Item &item : problem.items) {
        const QRectF place = onPaper(item.place);
        switch (item.kind) {
        case Worksheet::Item::Given: {
            // An empty operand cell is only the screen's room for a digit; paper leaves it out.
            if (item.text.trimmed().isEmpty())
                break;
            page.box(place, givenBox, 0.25);
            const double inset = place.height() * 0.12;
            page.text(place.adjusted(inset, 0, -inset, 0), item.text, place.height() * 0.62,
                item.rightAligned ? Qt::AlignRight : Qt::AlignHCenter);
            break;
        }
        case Worksheet::Item::Answer:
            page.box(place, answerBox, 0.5);
            if (item.row >= 0 && item.row < resultBoxes.size()) {
                resultBoxes[item.row].append(place);
                rightAligned[item.row] = item.rightAligned;
            }
            break;
        case Worksheet::Item::Sign:
            page.text(place, item.text, place.height() * 0.7, Qt::AlignHCenter);
            break;
        case Worksheet::Item::Rule:
            page.line(corner + item.line.p1() * scale, corner + item.line.p2() * scale, 0.8);
            break;
        }
    }
    if (!withResults)
        return;
    for (qsizetype r = 0; r < problem.results.size(); ++r)
        paintResult(page, resultBoxes[r], problem.results[r], rightAligned[r]);
}

void paintPage(Page &page, const SheetLayout &layout, const Worksheet &sheet, bool withResults)
{
    if (withResults)
        paintAnswerHeader(page, layout, sheet);
    else
        paintHeader(page, layout, sheet);
    for (qsizetype k = 0; k < sheet.problems.size() && k < layout.problems.size(); ++k) {
        page.text(layout.numbers[k], QStringLiteral("(%1)").arg(k + 1), 5, Qt::AlignLeft);
        paintProblem(page, sheet.problems[k], layout.problems[k], layout.scale, withResults);
    }
}

} // namespace

void paintWorksheet(
    QPainter &painter, QPagedPaintDevice &device, const Worksheet &sheet, bool withAnswers)
{
    const QPageLayout pageLayout = device.pageLayout();
    const SheetLayout layout
        = SheetLayout::of(sheet, pageLayout.fullRect(QPageLayout::Millimeter).size(),
            pageLayout.paintRect(QPageLayout::Millimeter));
    painter.setRenderHint(QPainter::Antialiasing);
    Page page(painter, device);
    paintPage(page, layout, sheet, false);
    if (withAnswers) {
        device.newPage();
        paintPage(page, layout, sheet, true);
    }
}

QString writeWorksheetPdf(const Worksheet &sheet, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        QPdfWriter writer(&file);
        writer.setTitle(sheet.title);
        writer.setCreator(QStringLiteral("ぴよまる"));
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer))
            return file.errorString();
        paintWorksheet(painter, writer, sheet, true);
        painter.end();
    }
    if (!file.commit())
        return file.errorString();
    return {};
}
