#include "ui/desktopentry.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QSettings>
#include <QTest>
#include <QXmlStreamReader>

// What the desktop knows the program by: the platform it runs on, the class and app id its
// windows carry, and its icon.
class TestDesktopEntry : public QObject
{
    Q_OBJECT

private slots:
    void preferredPlatform_data();
    void preferredPlatform();
    void iconIsDrawnAtEverySize_data();
    void iconIsDrawnAtEverySize();
    void iconPicturesAreTheSvgDrawn();
    void windowsMatchTheDesktopEntry();
    void softwareCentresShowTheEntrysName();
};

void TestDesktopEntry::preferredPlatform_data()
{
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QByteArray>("x11");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("platform");

    QTest::newRow("Wayland desktop with XWayland")
        << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << QByteArray("xcb;wayland");
    QTest::newRow("Wayland desktop without X")
        << QByteArray() << QByteArray() << QByteArray("wayland-0") << QByteArray();
    QTest::newRow("X11 desktop") << QByteArray() << QByteArray(":0") << QByteArray()
                                 << QByteArray();
    QTest::newRow("the user chose Wayland")
        << QByteArray("wayland") << QByteArray(":0") << QByteArray("wayland-0") << QByteArray();
    QTest::newRow("the user chose offscreen")
        << QByteArray("offscreen") << QByteArray(":0") << QByteArray("wayland-0") << QByteArray();
}

void TestDesktopEntry::preferredPlatform()
{
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, x11);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, platform);
    QCOMPARE(DesktopEntry::preferredPlatform(chosen, x11, wayland), platform);
}

void TestDesktopEntry::iconIsDrawnAtEverySize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("drawn");
    for (int size : {16, 24, 32, 48, 64, 128})
        QTest::addRow("%d px", size) << size << size;
    // Past its largest picture the icon stays at 128 px: X11 windows are given no larger one.
    QTest::addRow("256 px") << 256 << 128;
}

void TestDesktopEntry::iconIsDrawnAtEverySize()
{
    QFETCH(int, size);
    QFETCH(int, drawn);
    DesktopEntry::apply();
    const QImage image = QApplication::windowIcon().pixmap(size, size).toImage();
    QCOMPARE(image.size(), QSize(drawn, drawn));
    const QRgb centre = image.pixel(drawn / 2, drawn / 2);
    QVERIFY2(qAlpha(centre) == 255, "the icon's centre is not drawn");
    QWidget window;
    QCOMPARE(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

void TestDesktopEntry::iconPicturesAreTheSvgDrawn()
{
    // What an X11 window sends its title bar: each size as Qt's SVG icon engine draws the
    // SVG, pixel for pixel (tools/iconpictures draws them again).
    const QIcon svg(QStringLiteral(ICON_SVG_PATH));
    const QIcon shipped = DesktopEntry::icon();
    QCOMPARE(shipped.availableSizes().size(), qsizetype(std::size(DesktopEntry::iconSizes)));
    for (int size : DesktopEntry::iconSizes) {
        const QImage drawn
            = svg.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(drawn.size() == QSize(size, size), "Qt's SVG icon engine (libqt6svg6) is missing");
        const QImage picture
            = shipped.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(picture == drawn,
            qPrintable(QStringLiteral("data/icons/%1.rgba is not the SVG drawn").arg(size)));
    }
}

void TestDesktopEntry::windowsMatchTheDesktopEntry()
{
    DesktopEntry::apply();
    QSettings entry(QStringLiteral(DESKTOP_ENTRY_PATH), QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    // X11: a task list finds the entry by the windows' class; Wayland: by the app id, which is
    // the entry's file name.
    QCOMPARE(
        entry.value(QStringLiteral("StartupWMClass")).toString(), QApplication::applicationName());
    QCOMPARE(QStringLiteral(DESKTOP_ENTRY_PATH).section(u'/', -1),
        QGuiApplication::desktopFileName() + QStringLiteral(".desktop"));
    QCOMPARE(entry.value(QStringLiteral("Icon")).toString(), QGuiApplication::desktopFileName());
    // The name a window shows where it has no caption of its own.
    QVERIFY(!DesktopEntry::name().isEmpty());
    QCOMPARE(DesktopEntry::name(), entry.value(QStringLiteral("Name[ja]")).toString());
}

// A software centre shows the AppStream file's names, a menu the entry's: both must say the same.
void TestDesktopEntry::softwareCentresShowTheEntrysName()
{
    QFile file(QStringLiteral(METAINFO_PATH));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QMap<QString, QString> names;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"component")
            continue;
        if (xml.name() == u"name") {
            QString language;
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                if (attribute.qualifiedName() == u"xml:lang")
                    language = attribute.value().toString();
            }
            names.insert(language, xml.readElementText());
        } else
            xml.skipCurrentElement();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QSettings entry(QStringLiteral(DESKTOP_ENTRY_PATH), QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(names.value(QString()), entry.value(QStringLiteral("Name")).toString());
    QCOMPARE(names.value(QStringLiteral("ja")), DesktopEntry::name());
}

QTEST_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
