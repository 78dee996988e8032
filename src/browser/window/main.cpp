#include "browser/window/browserengine.h"
#include "browser/window/browserhost.h"
#include "ui/desktopentry.h"
#include "ui/translations.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char *argv[])
{
    DesktopEntry::choosePlatform();
    BrowserEngine::prepare();
    QApplication app(argc, argv);
    DesktopEntry::apply();
    Translations::installQtJapanese(&app);
    // The helper waits for the drill program's next "open" when the child closes the last
    // window, so the next press of the homepage button does not pay for the engine again.
    app.setQuitOnLastWindowClosed(false);
    BrowserHost host(STDIN_FILENO, STDOUT_FILENO);
    return app.exec();
}
