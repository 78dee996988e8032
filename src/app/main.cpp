#include "app/shell.h"
#include "ui/look.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(QStringLiteral("piyomaru"));
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.piyomaru.Drill"));
    // The drill screens hide and show windows during a move; the program ends only by "終わる".
    QApplication::setQuitOnLastWindowClosed(false);
    Fonts::installSubstitutions();

    Shell shell;
    shell.start();
    return app.exec();
}
