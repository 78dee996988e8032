// Writes the worksheet PDF of each drill screen, with fixed problems, and one of three sheets
// of "2桁+2桁" drawn from a fixed state of the generator, for the README's pictures
// (scripts/screenshots.sh turns them into PNG with pdftoppm):
//   drillsheets OUTDIR
#include "addition/form3.h"
#include "app/application.h"
#include "common/numberrules.h"
#include "multiplication/form1.h"
#include "print/sheetpainter.h"
#include "print/sheetprinting.h"
#include "subtraction/form2.h"
#include "times_table/form6.h"
#include "ui/cell.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

namespace {

// Fills forms that are never shown and turns what they hold into PDF files in the folder named by
// the first argument. For the first three, a table of cell names and digits is typed in; the
// fourth is set by button presses alone. Each form is then made into a worksheet, which is written
// out and its success folded into the exit code. The last block works differently: it fixes the
// shared random generator first and has several sheets made from one form.
struct Problem
{
    const char *cell;
    const char *digits;
};

// Cells missing from the list keep what the form gave them when it was built. Names are read as
// Latin-1 and must belong to a cell of this screen, as the result is used at once.
void type(const DrillScreen &screen, std::initializer_list<Problem> cells)
{
    for (const Problem &p : cells)
        screen.controls().cell(QLatin1String(p.cell))->setText(QString::fromUtf8(p.digits));
}

bool write(const QList<Worksheet> &sheets, const QDir &out, const char *name)
{
    // An empty string means the PDF was written; otherwise the text is the reason, which goes into
    // the warning with the file's name.
    const QString error = writeWorksheetPdf(sheets, true, out.filePath(QLatin1String(name)));
    if (!error.isEmpty())
        qWarning("%s: %s", name, qPrintable(error));
    return error.isEmpty();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();
    const QDir out(QCoreApplication::arguments().value(1, QStringLiteral(".")));
    bool written = true;
    {
        Form3 form;
        // The number in brackets picks one of six problems, and leaving out a cell gives a shorter
        // operand: group 0 is 47 + 38, group 2 has no Text3 and is 65 + 8, group 3 has no Text1
        // and is 9 + 74.
        type(form,
            {
                {"Text1(0)", "4"},
                {"Text2(0)", "7"},
                {"Text3(0)", "3"},
                {"Text4(0)", "8"},
                {"Text1(1)", "2"},
                {"Text2(1)", "6"},
                {"Text3(1)", "5"},
                {"Text4(1)", "9"},
                {"Text1(2)", "6"},
                {"Text2(2)", "5"},
                {"Text4(2)", "8"},
                {"Text2(3)", "9"},
                {"Text3(3)", "7"},
                {"Text4(3)", "4"},
                {"Text1(4)", "8"},
                {"Text2(4)", "3"},
                {"Text3(4)", "6"},
                {"Text4(4)", "7"},
                {"Text1(5)", "5"},
                {"Text2(5)", "5"},
                {"Text3(5)", "4"},
                {"Text4(5)", "6"}
        });
        // &= still calls write() after an earlier failure, so one bad file does not stop the rest,
        // yet the exit code remembers it.
        written &= write({worksheetOf(form)}, out, "sheet-form3.pdf");
    }
    {
        Form2 form;
        // Text1 to Text3 hold the upper number and Text4 and Text5 the lower: group 0 is 152 − 37,
        // group 1 is 84 − 6. In all six the upper ones digit is the smaller, so each needs a
        // borrow.
        type(form,
            {
                {"Text1(0)", "1"},
                {"Text2(0)", "5"},
                {"Text3(0)", "2"},
                {"Text4(0)", "3"},
                {"Text5(0)", "7"},
                {"Text2(1)", "8"},
                {"Text3(1)", "4"},
                {"Text5(1)", "6"},
                {"Text1(2)", "3"},
                {"Text2(2)", "2"},
                {"Text3(2)", "1"},
                {"Text4(2)", "4"},
                {"Text5(2)", "5"},
                {"Text2(3)", "7"},
                {"Text3(3)", "3"},
                {"Text4(3)", "2"},
                {"Text5(3)", "8"},
                {"Text2(4)", "9"},
                {"Text3(4)", "1"},
                {"Text5(4)", "3"},
                {"Text1(5)", "2"},
                {"Text2(5)", "6"},
                {"Text3(5)", "4"},
                {"Text4(5)", "8"},
                {"Text5(5)", "9"}
        });
        written &= write({worksheetOf(form)}, out, "sheet-form2.pdf");
    }
    {
        Form1 form;
        type(form,
            {
                {"Text1(0)", "2"},
                {"Text2(0)", "3"},
                {"Text3(0)", "4"},
                {"Text4(0)", "5"},
                {"Text1(1)", "4"},
                {"Text2(1)", "7"},
                {"Text4(1)", "6"}
        });
        written &= write({worksheetOf(form)}, out, "sheet-form1.pdf");
    }
    {
        Form6 form;
        // click() runs the button's handlers before it returns and needs no visible window, so
        // both presses have taken effect when the worksheet is made.
        form.controls().button(QStringLiteral("Command8"))->click();
        form.controls().button(QStringLiteral("Command8"))->click();
        written &= write({worksheetOf(form)}, out, "sheet-form6.pdf");
    }
    {
        // The generator is one shared instance, so its state and clock are set before the form
        // exists, and whatever the form or its sheets draw starts from here. Being the last block,
        // it leaves the sheets above untouched.
        DrillRandom::instance().setState(20261225);
        DrillRandom::instance().setClock([]() -> std::int64_t { return 1766620800000; });
        Form3 form;
        form.controls().button(QStringLiteral("Command4"))->click();
        written &= write(SheetPrinting(&form).sheets(3), out, "sheets-form3.pdf");
    }
    return written ? 0 : 1;
}
