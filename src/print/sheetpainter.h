#pragma once

#include <QString>

struct Worksheet;
class QPagedPaintDevice;
class QPainter;

// Draws a worksheet on paper, whatever the paper's size: the sheet with every answer box empty,
// then, when asked, a second page 「こたえ」 with the results in the boxes. The painter is
// already active on `device`.
void paintWorksheet(
    QPainter &painter, QPagedPaintDevice &device, const Worksheet &sheet, bool withAnswers);

// Writes the sheet and its answer page as an A4 PDF with its fonts embedded. Nothing is left
// at `path` unless the whole file could be written. Returns why it failed, or nothing.
QString writeWorksheetPdf(const Worksheet &sheet, const QString &path);
