// Shows a browser window on the homepage, set up as the helper program sets up its windows, and
// saves a picture of its client area from the screen once the page has painted:
//   browsershot FILE
// The window is asked where it stands and how large it is, so the picture follows its design.
#include "browser/browseraddresses.h"
#include "browser/window/browserengine.h"
#include "browser/window/frmbrowser.h"
#include "browser/window/pagepaint.h"
#include "ui/desktopentry.h"
#include "ui/translations.h"

#include <QApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>

int main(int argc, char *argv[])
{
    DesktopEntry::choosePlatform();
    BrowserEngine::prepare();
    QApplication app(argc, argv);
    DesktopEntry::apply();
    Translations::installQtJapanese(&app);
    const QString path = QCoreApplication::arguments().value(1);
    if (path.isEmpty()) {
        std::fputs("usage: browsershot FILE\n", stderr);
        return 2;
    }

    QPointer<FrmBrowser> window = new FrmBrowser;
    window->setStartingAddress(QString::fromUtf8(BrowserAddresses::homepage));
    auto *view = window->findChild<QWebEngineView *>(QStringLiteral("brwWebBrowser"));
    int code = 1;
    QObject::connect(new PagePaint(view), &PagePaint::painted, window, [&] {
        // The caption and the page's last frame settle within the poll's next ticks.
        QTimer::singleShot(500, window, [&] {
            const QRect place = window->geometry();
            const QPixmap shot = window->screen()->grabWindow(
                0, place.x(), place.y(), place.width(), place.height());
            code = shot.save(path) ? 0 : 1;
            QCoreApplication::quit();
        });
    });
    QTimer::singleShot(60000, &app, [] {
        std::fputs("browsershot: the homepage never painted\n", stderr);
        QCoreApplication::exit(1);
    });
    window->show();
    app.exec();
    // The page goes before the engine's profile does, which is at the application's end.
    delete window;
    return code;
}
