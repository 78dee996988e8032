#include "app/application.h"

#include "ui/designpalette.h"
#include "ui/desktopentry.h"
#include "ui/look.h"
#include "ui/translations.h"

#include <QApplication>
#include <QDBusConnection>
#include <QThread>

#include <memory>

namespace {

// Whether Qt's accessibility bridge, which speaks AT-SPI over D-Bus, serves this platform.
bool bridgedOverTheBus()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

} // namespace

void setUpApplication()
{
    // Qt's accessibility bridge connects to the session bus as the first window is built, and
    // waits there until it is connected: 11 ms where the bus is launched on demand (a desktop
    // without one, Xvfb), 2-3 ms with one. Asked for on a thread of its own while the fonts are
    // looked up, the connection is there when the bridge asks for it: the same connection, made
    // once, sooner.
    std::unique_ptr<QThread> bus;
    if (bridgedOverTheBus()) {
        bus.reset(QThread::create([] { QDBusConnection::sessionBus(); }));
        bus->start();
    }
    DesktopEntry::apply();
    QApplication::setStyle(QLatin1String(designStyle));
    // The drill screens hide and show windows during a move; the program ends only by "終わる".
    QApplication::setQuitOnLastWindowClosed(false);
    Fonts::mapDesignFamily();
    Translations::installQtJapanese(QCoreApplication::instance());
    if (bus)
        bus->wait();
}
