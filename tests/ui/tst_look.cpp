// The drill screens and the timer on a dark desktop. The test runs under qt6ct, the platform
// theme with which Xfce, LXQt and tiling desktops give every Qt program its colours and fonts,
// set to its "darker" scheme; the design's pictures come from the same scenes played in a
// process of this program that has no theme at all.
#include "app/application.h"
#include "common/numberrules.h"
#include "support/screens.h"
#include "support/typing.h"
#include "timer/form5.h"
#include "ui/cell.h"
#include "ui/designpalette.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QSaveFile>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <qpa/qwindowsysteminterface.h>

namespace {

constexpr char designPicturesOption[] = "--design-pictures";

// A scene the same in every process: problems drawn from a fixed state, three answers typed,
// the last one's digit selected, then graded, which leaves the selection kept in its cell
// while the grading button has the focus.
void playScene(const AnyScreen &screen, const QByteArray &name)
{
    if (name == "Form5") {
        qobject_cast<Form5 *>(screen.window.get())->tick();
        return;
    }
    DrillRandom::instance().setClock([] { return std::int64_t(1766620800000); });
    DrillRandom::instance().setState(19);
    screen.click(name == "Form2" || name == "Form6" ? "Command8" : "Command4");
    DrillRandom::instance().setClock(nullptr);
    int typed = 0;
    Cell *last = nullptr;
    for (Cell *cell : screen.window->findChildren<Cell *>()) {
        if (typed == 3)
            break;
        if (!cell->isVisible() || !cell->text().isEmpty())
            continue;
        typeText(cell, QString::number(7 - typed++));
        last = cell;
    }
    if (last)
        pressKey(last, Qt::Key_Home, Qt::ShiftModifier);
    screen.click("Command1");
}

// All five windows at once, as the drill screen and the timer are open together in the program,
// so that one change of the desktop's reaches them all. The timer, opened last, is the active
// window.
std::vector<AnyScreen> openScenes()
{
    std::vector<AnyScreen> screens;
    for (const char *name : allScreens) {
        screens.push_back(makeScreen(name));
        if (!screens.back().open())
            return {};
        playScene(screens.back(), name);
    }
    return screens;
}

QImage picture(QWidget *window)
{
    QCoreApplication::processEvents();
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString pictureFile(const QDir &folder, const char *screen)
{
    return folder.filePath(QLatin1String(screen) + QLatin1String(".png"));
}

// Empty when the pictures are equal; otherwise how many pixels differ and the control under
// the first of them.
QString differences(QWidget *window, const QImage &shown, const QImage &design)
{
    if (design.isNull())
        return QStringLiteral("no design picture");
    if (shown.size() != design.size())
        return QStringLiteral("size %1x%2, designed %3x%4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(design.width())
            .arg(design.height());
    int count = 0;
    QPoint first;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != design.pixel(x, y) && count++ == 0)
                first = QPoint(x, y);
        }
    }
    if (count == 0)
        return {};
    const QWidget *at = window->childAt(first);
    return QStringLiteral("%1 pixels differ, the first at (%2, %3) in %4: %5, designed %6")
        .arg(count)
        .arg(first.x())
        .arg(first.y())
        .arg(at ? at->objectName() : window->objectName(), QColor(shown.pixel(first)).name(),
            QColor(design.pixel(first)).name());
}

// A dark palette none of the themes here has: a desktop's own colours.
QPalette nightPalette()
{
    QPalette night(QColor(0x30, 0x20, 0x50), QColor(0x18, 0x10, 0x28));
    night.setColor(QPalette::Base, QColor(0x10, 0x08, 0x20));
    night.setColor(QPalette::Text, QColor(0xff, 0xff, 0x60));
    return night;
}

// What qt6ct's settings say, written as qt6ct writes them: a new file renamed into place.
bool writeQt6ctSettings(const QString &configHome, const QString &scheme, const char *font)
{
    QDir(configHome).mkpath(QStringLiteral("qt6ct"));
    QSaveFile file(configHome + QStringLiteral("/qt6ct/qt6ct.conf"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("[Appearance]\ncolor_scheme_path=" + scheme.toUtf8()
        + "\ncustom_palette=true\nstyle=Fusion\n[Fonts]\ngeneral=\"" + font + "\"\n");
    return file.commit();
}

QString nightScheme(const QString &configHome)
{
    return configHome + QStringLiteral("/night.conf");
}

bool writeNightScheme(const QString &configHome)
{
    QString colours;
    const QPalette night = nightPalette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        if (role > 0)
            colours += QStringLiteral(", ");
        colours += night.color(QPalette::ColorRole(role)).name(QColor::HexArgb);
    }
    QSaveFile file(nightScheme(configHome));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray line = colours.toLatin1() + '\n';
    file.write("[ColorScheme]\nactive_colors=" + line + "disabled_colors=" + line
        + "inactive_colors=" + line);
    return file.commit();
}

} // namespace

class TestLook : public QObject
{
    Q_OBJECT
public:
    explicit TestLook(const QString &configHome)
        : m_configHome(configHome)
    { }

    enum class Change { None, Qt6ctSettings, ThemeChange, PaletteChange, StyleChange };
    Q_ENUM(Change)

private slots:
    void initTestCase();
    void screensLookAsDesigned_data();
    void screensLookAsDesigned();

private:
    QString m_configHome;
    QTemporaryDir m_pictures;
};

void TestLook::initTestCase()
{
    QVERIFY2(QApplication::palette().color(QPalette::Window).lightness() < 64,
        "qt6ct gave no dark palette: scripts/setup.sh installs it");
    QVERIFY(m_pictures.isValid());
    QVERIFY(writeNightScheme(m_configHome));

    QProcess design;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    design.setProcessEnvironment(environment);
    design.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    design.start(QCoreApplication::applicationFilePath(),
        {QLatin1String(designPicturesOption), m_pictures.path()});
    QVERIFY(design.waitForFinished(120000));
    QCOMPARE(design.exitStatus(), QProcess::NormalExit);
    QVERIFY2(design.exitCode() != 2,
        "the design palette differs from the one Qt gives a program when no theme speaks");
    QCOMPARE(design.exitCode(), 0);
}

void TestLook::screensLookAsDesigned_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("qt6ct's darker scheme at start") << Change::None;
    QTest::newRow("qt6ct's scheme and font changed while running") << Change::Qt6ctSettings;
    QTest::newRow("the desktop's theme changed") << Change::ThemeChange;
    QTest::newRow("a new application palette, also for each kind of control")
        << Change::PaletteChange;
    QTest::newRow("the desktop's widget style set on the program") << Change::StyleChange;
}

void TestLook::screensLookAsDesigned()
{
    QFETCH(Change, change);
    const std::vector<AnyScreen> screens = openScenes();
    QCOMPARE(screens.size(), std::size(allScreens));
    const QDir folder(m_pictures.path());
    auto compareAll = [&](const char *when) {
        for (std::size_t k = 0; k < screens.size(); ++k) {
            QWidget *window = screens[k].window.get();
            const QImage design(pictureFile(folder, allScreens[k]));
            const QString found = differences(window, picture(window), design);
            if (!found.isEmpty())
                return QStringLiteral("%1 %2: %3").arg(allScreens[k], when, found);
        }
        return QString();
    };
    QCOMPARE(compareAll("at start"), QString());

    const QPalette before = QApplication::palette();
    switch (change) {
    case Change::None:
        return;
    case Change::Qt6ctSettings:
        QVERIFY(writeQt6ctSettings(
            m_configHome, nightScheme(m_configHome), "DejaVu Serif,14,-1,5,700,1,0,0,0,0"));
        // qt6ct reads its settings again a few seconds after the folder changed.
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::palette() != before, 20000);
        break;
    case Change::ThemeChange:
        QWindowSystemInterface::handleThemeChange<QWindowSystemInterface::SynchronousDelivery>();
        break;
    case Change::PaletteChange:
        QApplication::setPalette(nightPalette());
        for (const char *kind : {"QPushButton", "QLineEdit", "QLabel", "QGroupBox", "QWidget"})
            QApplication::setPalette(nightPalette(), kind);
        QCOMPARE(QApplication::palette(screens.front().widget("Command1")), nightPalette());
        break;
    case Change::StyleChange:
        QApplication::setStyle(QStringLiteral("Windows"));
        break;
    }
    QCOMPARE(compareAll("after the change"), QString());
    QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
}

// The design's pictures are made by this program in a process of their own, started without a
// theme by initTestCase(); it also tells whether the design's palette is the one Qt has there.
int writeDesignPictures(const QString &folder)
{
    // Qt makes some of its colours by darkening others, so they are compared as RGB values.
    const QPalette plain = QApplication::palette();
    bool same = true;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
            same = same && plain.color(group, r).rgba() == designPalette().color(group, r).rgba();
        }
    }
    if (!same)
        return 2;
    const std::vector<AnyScreen> screens = openScenes();
    if (screens.size() != std::size(allScreens))
        return 1;
    for (std::size_t k = 0; k < screens.size(); ++k) {
        if (!picture(screens[k].window.get()).save(pictureFile(QDir(folder), allScreens[k])))
            return 1;
    }
    return 0;
}

int main(int argc, char *argv[])
{
    const bool design = argc == 3 && qstrcmp(argv[1], designPicturesOption) == 0;
    QTemporaryDir configHome;
    if (!design) {
        if (!configHome.isValid()
            || !writeQt6ctSettings(configHome.path(),
                QStringLiteral("/usr/share/qt6ct/colors/darker.conf"),
                "DejaVu Sans,11,-1,5,400,0,0,0,0,0"))
            return 1;
        qputenv("QT_QPA_PLATFORMTHEME", "qt6ct");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    setUpApplication();
    if (design)
        return writeDesignPictures(QString::fromLocal8Bit(argv[2]));
    TestLook test(configHome.path());
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_look.moc"
