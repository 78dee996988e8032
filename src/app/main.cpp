/*
 * Sets up Qt, opens the first screen through Shell and runs the event loop.
 */
#include "app/application.h"
#include "app/shell.h"
#include "ui/desktopentry.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Must precede QApplication, whose constructor loads the platform plugin.
    DesktopEntry::choosePlatform();
    QApplication app(argc, argv);
    setUpApplication();

    Shell shell;
    shell.start();
    return app.exec();
}
