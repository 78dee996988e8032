#pragma once

#include "print/printermodule.h"
#include "print/worksheet.h"

#include <QObject>
#include <QPoint>

#include <functional>

class DrillScreen;
class QAction;
class QMenu;
class QSpinBox;

// The problems now on a drill screen as a worksheet: every answer box empty whatever the child
// wrote, each operand as grading reads it, and the results that grading works out. Nothing on
// the screen changes.
Worksheet worksheetOf(const DrillScreen &screen);

// Printing for the parent on one drill screen: Ctrl+P, or a right click on the screen's
// background, which offers 「プリントする…」 and 「PDFにほぞんする…」, how many sheets, and whether
// their answer pages come too. No control is added.
class SheetPrinting : public QObject
{
    Q_OBJECT
public:
    // How the parent is asked and told. Tests hand in their own, so nothing waits on a modal
    // dialog.
    struct Dialogs
    {
        // The file to write, or nothing when the parent cancels.
        std::function<QString(QWidget *parent, const QString &proposed)> saveFileName;
        // Empty: the printer module's print dialog.
        PrinterModule::Ask printer;
        std::function<void(QWidget *parent, const QString &message)> tell;
        // Tells that printing failed and offers to save a PDF instead: true to save it.
        std::function<bool(QWidget *parent, const QString &message)> offerPdf;
        // The printer module's file; empty: beside the program, or where it is installed.
        QString printerModule;
    };
    static Dialogs standardDialogs();

    explicit SheetPrinting(DrillScreen *screen, Dialogs dialogs = standardDialogs());

    void print();
    void savePdf();
    // Where 「PDFにほぞんする…」 proposes to save the sheet today.
    static QString proposedPath(const Worksheet &sheet);
    // The screen's sheet first, then fresh problems of the mode pressed last, drawn on a screen
    // of the same kind that is never shown; before any mode, the screen's problems again.
    QList<Worksheet> sheets(int count) const;

private:
    void showMenu(QPoint pos);
    // True when nothing may be asked now; says why when the screen has no problem to print.
    bool refuse(const Worksheet &sheet);
    void save(const QList<Worksheet> &sheets);
    void failed(const QString &why, const QList<Worksheet> &sheets);

    DrillScreen *m_screen;
    Dialogs m_dialogs;
    PrintChoice m_choice;
    QAction *m_print = nullptr;
    QAction *m_save = nullptr;
    QAction *m_answers = nullptr;
    QSpinBox *m_count = nullptr;
    QMenu *m_menu = nullptr;
};
