#include "ui/desktopentry.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QSettings>

namespace DesktopEntry {

// On a Wayland desktop the compositor, not the program, places windows and Qt draws their
// title bars itself, with minimise, maximise and close whatever the window asks for; and the
// program cannot learn that a window was minimised. The drill screens must open centred and
// offer none of these buttons, which the desktop's X11 server (XWayland) still allows: so the
// program prefers it when the user has chosen no platform, and falls back to Wayland where no
// X server answers.
QByteArray preferredPlatform(
    const QByteArray &chosen, const QByteArray &x11Display, const QByteArray &waylandDisplay)
{
    if (!chosen.isEmpty() || x11Display.isEmpty() || waylandDisplay.isEmpty())
        return {};
    return QByteArrayLiteral("xcb;wayland");
}

void choosePlatform()
{
    const QByteArray platform = preferredPlatform(
        qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

void apply()
{
    QGuiApplication::setApplicationName(QLatin1String(windowClass));
    QGuiApplication::setDesktopFileName(QLatin1String(appId));
    QGuiApplication::setWindowIcon(icon());
}

QIcon icon()
{
    // The SVG drawn beforehand, at each size X11 windows are given, and kept as the pixels
    // themselves: drawing the SVG at start-up took loading Qt's SVG icon engine and four
    // renderings before the first window could be mapped, and decoding pictures took a third
    // of that. A size in between is scaled down from the next larger picture.
    QIcon icon;
    for (int size : iconSizes) {
        const QByteArray pixels
            = QResource(QStringLiteral(":/icons/%1.rgba").arg(size)).uncompressedData();
        if (pixels.size() != qsizetype(size) * size * 4)
            continue;
        const QImage picture(reinterpret_cast<const uchar *>(pixels.constData()), size, size,
            QImage::Format_RGBA8888_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

QString name()
{
    // The program carries its desktop entry, so the name is written once, where the desktop
    // reads it.
    QSettings entry(QStringLiteral(":/jp.piyomaru.Drill.desktop"), QSettings::IniFormat);
    return entry.value(QStringLiteral("Desktop Entry/Name[ja]")).toString();
}

} // namespace DesktopEntry
