#include "print/printermodule.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cups/cups.h>

namespace {

// The print dialog with one more page of options: how many sheets, and whether their answer
// pages come too.
bool askWithDialog(QWidget *parent, QPrinter &printer, PrintChoice &choice)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("プリントする"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    auto *options = new QWidget;
    options->setWindowTitle(QStringLiteral("もんだいとこたえ"));
    auto *layout = new QVBoxLayout(options);
    auto *form = new QFormLayout;
    auto *sheets = new QSpinBox;
    sheets->setObjectName(QStringLiteral("sheetCount"));
    sheets->setRange(1, PrintChoice::mostSheets);
    sheets->setValue(choice.sheets);
    sheets->setSuffix(QStringLiteral(" まい"));
    form->addRow(QStringLiteral("もんだいのまいすう"), sheets);
    layout->addLayout(form);
    auto *answerPages = new QCheckBox(QStringLiteral("「こたえ」のページもプリントする"));
    answerPages->setObjectName(QStringLiteral("answerPages"));
    answerPages->setChecked(choice.withAnswers);
    layout->addWidget(answerPages);
    layout->addStretch();
    dialog.setOptionTabs({options});
    // The dialog opens with its options folded away, these among them, where a parent would
    // not look: unfold them with this page in front. The slot is the dialog's own private
    // one; a Qt without it merely opens the dialog folded.
    QMetaObject::invokeMethod(&dialog, "_q_collapseOrExpandDialog");
    for (QWidget *w = options->parentWidget(); w; w = w->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            tabs->setCurrentWidget(options);
            break;
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice.sheets = sheets->value();
    choice.withAnswers = answerPages->isChecked();
    return true;
}

// Whether CUPS knows the queue and takes jobs for it now. Qt hands the job to CUPS without
// looking at the answer, so the program asks first, and reads CUPS's last answer afterwards.
bool queueTakesJobs(const QString &printerName)
{
    // "name/instance": the queue is the part before the slash.
    const QByteArray name = printerName.section(u'/', 0, 0).toLocal8Bit();
    const QByteArray instance = printerName.section(u'/', 1).toLocal8Bit();
    cups_dest_t *dest = cupsGetNamedDest(
        CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return false;
    const char *accepting
        = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool takes = !accepting || qstrcmp(accepting, "false") != 0;
    cupsFreeDests(1, dest);
    return takes;
}

} // namespace

class PrinterPlugin : public QObject, public PrinterModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "jp.piyomaru.PrinterModule/2")
    Q_INTERFACES(PrinterModule)

public:
    Outcome print(QWidget *parent, const QString &documentName, PrintChoice &choice,
        const Paint &paint, const Ask &ask) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(documentName);
        printer.setPageOrientation(QPageLayout::Portrait);
        // A worksheet is printed on one side, unless the parent asks for both.
        printer.setDuplex(QPrinter::DuplexNone);
        if (!(ask ? ask(parent, printer, choice) : askWithDialog(parent, printer, choice)))
            return Outcome::Cancelled;
        choice.twoSided = printer.duplex() != QPrinter::DuplexNone;
        // Printing to a file is Qt's own business; a job for a queue is CUPS's.
        const bool spooled = printer.outputFormat() == QPrinter::NativeFormat
            && printer.outputFileName().isEmpty();
        if (spooled && !queueTakesJobs(printer.printerName()))
            return Outcome::Failed;
        QPainter painter;
        if (!painter.begin(&printer))
            return Outcome::Failed;
        paint(painter, printer, choice);
        painter.end();
        if (printer.printerState() == QPrinter::Error)
            return Outcome::Failed;
        if (spooled && cupsLastError() >= IPP_STATUS_ERROR_BAD_REQUEST)
            return Outcome::Failed;
        return Outcome::Printed;
    }
};

#include "printerplugin.moc"
