#include "print/worksheet.h"

#include <algorithm>
#include <cmath>

QString Worksheet::shortTitle() const
{
    const qsizetype bracket = title.indexOf(u'（');
    return (bracket > 0 ? title.left(bracket) : title).trimmed();
}

QString Worksheet::fileName(QDate day) const
{
    return shortTitle() + u'-' + day.toString(Qt::ISODate) + QLatin1String(".pdf");
}

SheetLayout SheetLayout::of(const Worksheet &sheet, QSizeF paper, QRectF printable)
{
    // Room for a problem's number to its left, and the least space between problems.
    constexpr double numberWidth = 12;
    constexpr double columnGap = 8;
    constexpr double rowGap = 6;
    // Space under a problem beyond this is of no use to a child; the rest of the page stays free.
    constexpr double mostWorkingSpace = 40;
    constexpr double scoreSide = 36;
    constexpr double headerGap = 8;

    SheetLayout layout;
    layout.area = QRectF(QPointF(0, 0), paper)
                      .adjusted(margin, margin, -margin, -margin)
                      .intersected(printable);
    const QRectF &area = layout.area;

    layout.score = QRectF(area.right() - scoreSide, area.top(), scoreSide, scoreSide);
    const double headerWidth = layout.score.left() - area.left() - headerGap;
    layout.title = QRectF(area.left(), area.top(), headerWidth, 13);
    layout.nameLine = QRectF(area.left(), area.top() + 17, headerWidth, 9);
    layout.dateLine = QRectF(area.left(), area.top() + 28, headerWidth * 0.6, 9);

    const double top = layout.score.bottom() + headerGap;
    const double height = area.bottom() - top;
    const int places = std::max({1, sheet.places, int(sheet.problems.size())});
    double width = 1;
    double tall = 1;
    for (const Worksheet::Problem &problem : sheet.problems) {
        width = std::max(width, problem.size.width());
        tall = std::max(tall, problem.size.height());
    }
    auto scaleFor = [&](int columns) {
        const int rows = (places + columns - 1) / columns;
        const double fitsAcross = (area.width() - columns * numberWidth - (columns - 1) * columnGap)
            / (columns * width);
        const double fitsDown = (height - (rows - 1) * rowGap) / (rows * tall);
        return std::max(0.0, std::min({largestScale, fitsAcross, fitsDown}));
    };
    // As many problems side by side as on the screen, unless another arrangement gives larger
    // boxes: a portrait page is narrower than the screen.
    int columns = std::clamp(sheet.columns, 1, places);
    for (int c = 1; c <= places; ++c) {
        const double gain = scaleFor(c) - scaleFor(columns);
        if (gain > 1e-9
            || (gain > -1e-9 && std::abs(c - sheet.columns) < std::abs(columns - sheet.columns)))
            columns = c;
    }
    const int rows = (places + columns - 1) / columns;
    layout.scale = scaleFor(columns);

    const double columnPitch = area.width() / columns;
    const double rowPitch
        = std::min(height / rows, tall * layout.scale + std::max(rowGap, mostWorkingSpace));
    const double problemWidth = numberWidth + width * layout.scale;
    for (int k = 0; k < sheet.problems.size(); ++k) {
        const double left
            = area.left() + (k % columns) * columnPitch + (columnPitch - problemWidth) / 2;
        const double y = top + (k / columns) * rowPitch;
        layout.numbers.append(QRectF(left, y, numberWidth - 2, 8));
        layout.problems.append(QPointF(left + numberWidth, y));
    }
    return layout;
}
