#pragma once

#include "print/printermodule.h"
#include "print/worksheet.h"

#include <QObject>
#include <QPoint>

#include <functional>

class DrillScreen;
class QAction;
class QMenu;

// The problems now on a drill screen as a worksheet: every answer box empty whatever the child
// wrote, and the results that grading would work out from the cells. Nothing on the screen
// changes.
Worksheet worksheetOf(const DrillScreen &screen);

// Printing for the parent on one drill screen: Ctrl+P, or a right click on the screen's
// background, which offers 「プリントする…」 and 「PDFにほぞんする…」. No control is added.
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
        // The printer module's file; empty: beside the program, or where it is installed.
        QString printerModule;
    };
    static Dialogs standardDialogs();

    explicit SheetPrinting(DrillScreen *screen, Dialogs dialogs = standardDialogs());

    void print();
    void savePdf();
    // Where 「PDFにほぞんする…」 proposes to save the sheet today.
    static QString proposedPath(const Worksheet &sheet);

private:
    void showMenu(QPoint pos);
    // True when nothing may be asked now; says why when the screen has no problem set.
    bool refuse(const Worksheet &sheet);

    DrillScreen *m_screen;
    Dialogs m_dialogs;
    QAction *m_print = nullptr;
    QAction *m_save = nullptr;
    QMenu *m_menu = nullptr;
};
