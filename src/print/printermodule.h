#pragma once

#include <QtPlugin>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QString;
class QWidget;

// The part of printing that needs Qt Print Support. It is a module of its own, loaded on the
// first print, so that the program's start-up does not pay for a library it rarely uses.
class PrinterModule
{
public:
    enum class Outcome { Printed, Cancelled, Failed };
    // Draws the pages on the printer; the painter is active on it.
    using Paint = std::function<void(QPainter &, QPagedPaintDevice &, bool withAnswers)>;
    // Sets the printer up with the parent, or returns false when the parent cancels.
    using Ask = std::function<bool(QWidget *parent, QPrinter &, bool &withAnswers)>;

    virtual ~PrinterModule() = default;

    // Asks with `ask`, or with the print dialog when it is empty, then prints.
    virtual Outcome print(
        QWidget *parent, const QString &documentName, const Paint &paint, const Ask &ask)
        = 0;
};

Q_DECLARE_INTERFACE(PrinterModule, "jp.piyomaru.PrinterModule/1")
