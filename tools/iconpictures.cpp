// iconpictures: the window icon's pictures, drawn from the SVG by Qt's SVG icon engine at the
// sizes the program ships (DesktopEntry::iconSizes), as the title bars and task lists were given
// them when the program drew the SVG itself. Run by hand whenever the SVG changes:
//     QT_QPA_PLATFORM=offscreen build/tools/iconpictures data/jp.piyomaru.Drill.svg data/icons
// Each picture is <size>.rgba: its pixels row by row, 4 bytes each, red, green, blue and alpha,
// the colours premultiplied by the alpha; the program reads them as they are, without decoding.
// The desktop-entry test fails while the pictures and the SVG differ.

#include "ui/desktopentry.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: iconpictures SVG FOLDER\n");
        return 2;
    }
    const QIcon drawn(QString::fromLocal8Bit(argv[1]));
    for (int size : DesktopEntry::iconSizes) {
        const QString path = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/%1.rgba").arg(size);
        const QImage image = drawn.pixmap(size, size)
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        QFile picture(path);
        if (image.size() != QSize(size, size) || !picture.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "iconpictures: cannot draw %s (is libqt6svg6 installed?)\n",
                qPrintable(path));
            return 1;
        }
        for (int y = 0; y < size; ++y) {
            const qint64 row = qint64(size) * 4;
            if (picture.write(reinterpret_cast<const char *>(image.constScanLine(y)), row) != row) {
                std::fprintf(stderr, "iconpictures: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
