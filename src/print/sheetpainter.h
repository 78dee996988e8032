#pragma once

#include <QList>
#include <QString>

struct Worksheet;
class QPagedPaintDevice;
class QPainter;

// Draws worksheets on paper, whatever the paper's size: each sheet with every answer box empty,
// then, when asked, one answer page 「こたえ」 per sheet with the results in the boxes. When both
// sides of the paper may be printed, a blank page keeps the answers off the back of the last
// problem sheet. The painter is already active on `device`.
void paintWorksheets(QPainter &painter, QPagedPaintDevice &device, const QList<Worksheet> &sheets,
    bool withAnswers, bool twoSided);

// Writes the sheets, and their answer pages when asked, as an A4 PDF with its fonts embedded.
// Nothing is left at `path` unless the whole file could be written. Returns why it failed, or
// nothing.
QString writeWorksheetPdf(const QList<Worksheet> &sheets, bool withAnswers, const QString &path);
