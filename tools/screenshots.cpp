// Shows each screen in a typical moment of use and saves a picture of it:
//   drillshots OUTDIR [SUFFIX]
#include "addition/form3.h"
#include "app/application.h"
#include "multiplication/form1.h"
#include "subtraction/form2.h"
#include "timer/form5.h"
#include "times_table/form6.h"
#include "ui/cell.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Takes five forms one after another, drives them through their Controls and saves a PNG of each
// in the folder named by the first argument. Most cells are filled by setting their text directly,
// while real mouse clicks are sent where a press is wanted. Saving comes last for each form,
// because it shows the window and grabs whatever state the earlier steps left. Each form lives in
// its own braces, so it is destroyed before the next one is built.
void click(const Controls &controls, const char *name)
{
    QTest::mouseClick(controls.widget(QLatin1String(name)), Qt::LeftButton);
}

void type(const Controls &controls, const char *cell, const char *text)
{
    controls.cell(QLatin1String(cell))->setText(QString::fromUtf8(text));
}

void save(QWidget *window, const QString &path)
{
    window->show();
    // A window that is never exposed only earns a warning: grab() renders the widget itself
    // instead of reading the screen, so the picture is still attempted.
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("%s was never shown", qPrintable(window->objectName()));
    // Delivers events still queued after the exposure, so pending layout work is done before the
    // grab.
    QCoreApplication::processEvents();
    window->grab().save(path);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();
    const QStringList args = QCoreApplication::arguments();
    const QDir out(args.value(1, QStringLiteral(".")));
    const QString suffix = args.value(2);
    // The suffix goes before the extension: with "-b" as the second argument, form3 becomes
    // form3-b.png.
    auto path
        = [&](const char *name) { return out.filePath(QLatin1String(name) + suffix + ".png"); };

    {
        Form3 form;
        const Controls &c = form.controls();
        const char *operands[] = {"4", "7", "3", "8"};
        for (int k = 0; k < 4; ++k)
            type(c, qPrintable(QStringLiteral("Text%1(0)").arg(k + 1)), operands[k]);
        // Each cell is clicked right before its button, so keep the pairs together: Text5 with
        // Command24, Text6 with Command21.
        click(c, "Text5");
        click(c, "Command24");
        click(c, "Text6");
        click(c, "Command21");
        type(c, "Text2(1)", "6");
        type(c, "Text4(1)", "9");
        type(c, "Text14", "1");
        type(c, "Text19", "4");
        click(c, "Command1");
        save(&form, path("form3"));
    }
    {
        Form2 form;
        const Controls &c = form.controls();
        const char *minuend[] = {"", "5", "2"};
        for (int k = 0; k < 3; ++k)
            type(c, qPrintable(QStringLiteral("Text%1(0)").arg(k + 1)), minuend[k]);
        type(c, "Text4(0)", "3");
        type(c, "Text5(0)", "7");
        click(c, "Text6");
        click(c, "Command20");
        click(c, "Text7");
        click(c, "Command21");
        type(c, "Text1(1)", "1");
        type(c, "Text2(1)", "4");
        type(c, "Text3(1)", "6");
        type(c, "Text4(1)", "8");
        type(c, "Text5(1)", "9");
        type(c, "Text15", "6");
        type(c, "Text20", "7");
        click(c, "Command1");
        save(&form, path("form2"));
    }
    {
        Form1 form;
        const Controls &c = form.controls();
        const char *operands[] = {"2", "3", "4", "5"};
        for (int k = 0; k < 4; ++k)
            type(c, qPrintable(QStringLiteral("Text%1(0)").arg(k + 1)), operands[k]);
        // The digits work out 23 × 45: 115 is 23 × 5, 92 is 23 × 4, and 115 + 920 gives 1035.
        const std::pair<const char *, const char *> written[] = {
            {"Text15",   "1"},
            {"Text16",   "1"},
            {"Text17",   "5"},
            {"Text19",   "9"},
            {"Text20",   "2"},
            {"Text21",   "1"},
            {"Text22",   "0"},
            {"Text23",   "3"},
            {"Text24",   "5"},
            { "Text5", "115"},
        };
        for (const auto &[cell, text] : written)
            type(c, cell, text);
        type(c, "Text1(1)", "4");
        type(c, "Text2(1)", "7");
        type(c, "Text4(1)", "6");
        // 47 × 6 is 282, so the last digit, 1, is a wrong one.
        type(c, "Text25", "2");
        type(c, "Text26", "8");
        type(c, "Text27", "1");
        click(c, "Command1");
        save(&form, path("form1"));
    }
    {
        Form6 form;
        const Controls &c = form.controls();
        for (int press = 0; press < 3; ++press)
            click(c, "Command8");
        // Multiples of three, except for 23 at index 7, where 24 belongs.
        const char *answers[] = {"3", "6", "9", "12", "15", "18", "21", "23", "27"};
        for (int i = 0; i < 9; ++i)
            type(c, qPrintable(QStringLiteral("Text3(%1)").arg(i)), answers[i]);
        click(c, "Command1");
        save(&form, path("form6"));
    }
    {
        // The form is handed a fixed time, so the picture does not depend on when the program
        // runs.
        Form5 timer([] { return QTime(9, 41, 7); });
        timer.tick();
        save(&timer, path("form5"));
    }
    return 0;
}
