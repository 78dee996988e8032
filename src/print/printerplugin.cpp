#include "print/printermodule.h"

#include <QCheckBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The print dialog with one more page of options: whether the answer page comes too.
bool askWithDialog(QWidget *parent, QPrinter &printer, bool &withAnswers)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("プリントする"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    auto *answers = new QWidget;
    answers->setWindowTitle(QStringLiteral("こたえ"));
    auto *layout = new QVBoxLayout(answers);
    auto *answerPage = new QCheckBox(QStringLiteral("2まいめに「こたえ」のページもプリントする"));
    answerPage->setChecked(withAnswers);
    layout->addWidget(answerPage);
    layout->addStretch();
    dialog.setOptionTabs({answers});
    // The dialog opens with its options folded away, the answer page among them, where a
    // parent would not look: unfold them with the page in front. The slot is the dialog's own
    // private one; a Qt without it merely opens the dialog folded.
    QMetaObject::invokeMethod(&dialog, "_q_collapseOrExpandDialog");
    for (QWidget *w = answers->parentWidget(); w; w = w->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            tabs->setCurrentWidget(answers);
            break;
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    withAnswers = answerPage->isChecked();
    return true;
}

} // namespace

class PrinterPlugin : public QObject, public PrinterModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "jp.piyomaru.PrinterModule/1")
    Q_INTERFACES(PrinterModule)

public:
    Outcome print(
        QWidget *parent, const QString &documentName, const Paint &paint, const Ask &ask) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(documentName);
        printer.setPageOrientation(QPageLayout::Portrait);
        bool withAnswers = false;
        if (!(ask ? ask(parent, printer, withAnswers)
                  : askWithDialog(parent, printer, withAnswers)))
            return Outcome::Cancelled;
        QPainter painter;
        if (!painter.begin(&printer))
            return Outcome::Failed;
        paint(painter, printer, withAnswers);
        painter.end();
        return printer.printerState() == QPrinter::Error ? Outcome::Failed : Outcome::Printed;
    }
};

#include "printerplugin.moc"
