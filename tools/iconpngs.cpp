// iconpngs: the window icon's pictures, drawn from the SVG by Qt's SVG icon engine at the sizes
// the program ships (DesktopEntry::iconSizes), as the title bars and task lists were given them
// when the program drew the SVG itself. Run by hand whenever the SVG changes:
//     QT_QPA_PLATFORM=offscreen build/tools/iconpngs data/jp.piyomaru.Drill.svg data/icons
// The desktop-entry test fails while the pictures and the SVG differ.

#include "ui/desktopentry.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: iconpngs SVG FOLDER\n");
        return 2;
    }
    const QIcon drawn(QString::fromLocal8Bit(argv[1]));
    for (int size : DesktopEntry::iconSizes) {
        const QString path = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/%1.png").arg(size);
        const QImage image
            = drawn.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.size() != QSize(size, size) || !image.save(path)) {
            std::fprintf(
                stderr, "iconpngs: cannot draw %s (is libqt6svg6 installed?)\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
