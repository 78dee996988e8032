/*
 * Runs a started shell on two simulated monitors and checks where its windows come to rest. main
 * describes the monitors in a JSON file and names it in the environment before it creates the
 * application, because Qt reads the platform setting while the application is constructed. init
 * then confirms that this layout is in force and starts a new shell for each row.
 */
#include "app/application.h"
#include "app/shell.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// The drill screens and the timer on a desktop of two monitors, the primary one on the right
// (Qt's offscreen platform, set up with two screens): every screen opens centred on the
// primary monitor, after every move, and the timer at its design place there.
class TestMonitors : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyScreenCentredOnPrimary_data();
    void everyScreenCentredOnPrimary();
    void timerOnPrimary();

private:
    Shell *m_shell = nullptr;
};

void TestMonitors::init()
{
    // If the configuration was not picked up, the test stops here instead of measuring positions
    // on some other desktop.
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(1920, 0, 1280, 1024));
    m_shell = new Shell;
    m_shell->start();
}

void TestMonitors::cleanup()
{
    delete m_shell;
    m_shell = nullptr;
}

void TestMonitors::everyScreenCentredOnPrimary_data()
{
    QTest::addColumn<QList<Screen>>("moves");
    // No moves: this row checks the screen that start() itself opens.
    QTest::newRow("start") << QList<Screen> {};
    QTest::newRow("subtraction") << QList {Screen::Form2};
    QTest::newRow("times table") << QList {Screen::Form1, Screen::Form6};
    QTest::newRow("back to addition")
        << QList {Screen::Form1, Screen::Form6, Screen::Form1, Screen::Form3};
}

void TestMonitors::everyScreenCentredOnPrimary()
{
    QFETCH(QList<Screen>, moves);
    for (Screen target : moves)
        m_shell->moveTo(target);
    DrillScreen *screen = m_shell->currentScreen();
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    const QPoint wanted = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Halving odd sizes rounds, so two pixels of difference in all are allowed. The check is
    // repeated because the position may settle only after further events.
    QTRY_VERIFY((screen->frameGeometry().center() - wanted).manhattanLength() <= 2);
    QCOMPARE(static_cast<QWidget *>(screen)->screen(), QGuiApplication::primaryScreen());
}

void TestMonitors::timerOnPrimary()
{
    // With 15 twips to the pixel, 1755 / 15 = 117 and 2145 / 15 = 143; the primary monitor begins
    // at x = 1920, so the frame belongs at (2037, 143).
    Form5 *timer = m_shell->timer();
    QVERIFY(QTest::qWaitForWindowExposed(timer));
    // (1755, 2145) twips from the monitor's corner
    QTRY_COMPARE(timer->frameGeometry().topLeft(), QPoint(1920 + 117, 143));
}

int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    // The desk monitor is listed first although it stands on the right; init expects it to be the
    // primary one.
    file.write(R"({ "screens": [
        { "name": "desk", "x": 1920, "y": 0, "width": 1280, "height": 1024,
          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 },
        { "name": "television", "x": 0, "y": 0, "width": 1920, "height": 1080,
          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    setUpApplication();
    TestMonitors test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_monitors.moc"
