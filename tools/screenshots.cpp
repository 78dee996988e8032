// Shows each screen in a typical moment of use and saves a picture of it:
//   drillshots OUTDIR [SUFFIX]
#include "addition/form3.h"
#include "timer/form5.h"
#include "ui/cell.h"
#include "ui/look.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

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
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("%s was never shown", qPrintable(window->objectName()));
    QCoreApplication::processEvents();
    window->grab().save(path);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    Fonts::installSubstitutions();
    const QStringList args = QCoreApplication::arguments();
    const QDir out(args.value(1, QStringLiteral(".")));
    const QString suffix = args.value(2);
    auto path = [&](const char *name) { return out.filePath(QLatin1String(name) + suffix + ".png"); };

    {
        Form3 form;
        const Controls &c = form.controls();
        const char *operands[] = { "4", "7", "3", "8" };
        for (int k = 0; k < 4; ++k)
            type(c, qPrintable(QStringLiteral("Text%1(0)").arg(k + 1)), operands[k]);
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
        Form5 timer([] { return QTime(9, 41, 7); });
        timer.tick();
        save(&timer, path("form5"));
    }
    return 0;
}
