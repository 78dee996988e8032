#include "app/shell.h"
#include "ui/desktopentry.h"
#include "ui/look.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    DesktopEntry::choosePlatform();
    QApplication app(argc, argv);
    DesktopEntry::apply();
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The drill screens hide and show windows during a move; the program ends only by "終わる".
    QApplication::setQuitOnLastWindowClosed(false);
    Fonts::installSubstitutions();

    Shell shell;
    shell.start();
    return app.exec();
}
