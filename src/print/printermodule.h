#pragma once

#include <QtPlugin>

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QString;
class QWidget;

// What the parent chose to print.
struct PrintChoice
{
    static constexpr int mostSheets = 20;

    int sheets = 1; // problem sheets, 1 to mostSheets
    bool withAnswers = true;
    // Set by the printer: both sides of the paper are printed.
    bool twoSided = false;
};

// The part of printing that needs Qt Print Support. It is a module of its own, loaded on the
// first print, so that the program's start-up does not pay for a library it rarely uses.
class PrinterModule
{
public:
    enum class Outcome { Printed, Cancelled, Failed };
    // Draws the pages on the printer; the painter is active on it.
    using Paint = std::function<void(QPainter &, QPagedPaintDevice &, const PrintChoice &)>;
    // Sets the printer and the choice up with the parent, or returns false when the parent
    // cancels.
    using Ask = std::function<bool(QWidget *parent, QPrinter &, PrintChoice &)>;

    virtual ~PrinterModule() = default;

    // Asks with `ask`, or with the print dialog when it is empty, then prints. Failed: the
    // print system refused or lost the job (no such printer, a queue that takes no jobs, the
    // print service not running); a job a printer merely holds, being offline, is printed.
    virtual Outcome print(QWidget *parent, const QString &documentName, PrintChoice &choice,
        const Paint &paint, const Ask &ask)
        = 0;
};

Q_DECLARE_INTERFACE(PrinterModule, "jp.piyomaru.PrinterModule/2")
