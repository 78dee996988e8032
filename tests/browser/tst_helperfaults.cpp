#include "app/shell.h"
#include "browser/helpers/loopbackserver.h"
#include "browser/helpers/processes.h"
#include "browser/homepagelauncher.h"
#include "support/drillscreens.h"
#include "support/testmain.h"
#include "support/typing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

// The drill screens against the browser helper's faults: whatever happens to the helper and its
// pages, the child's drill screen goes on as it was, and the next press of 「ホームページへ」
// opens a window that works.
namespace {

constexpr int startTimeoutMs = 30000;

// All a child can see of a drill screen and use: every control's kind, name, text, place,
// visibility and state, and where the keyboard focus is.
QStringList screenState(QWidget *screen)
{
    const QWidget *focus = screen->focusWidget();
    QStringList state {QStringLiteral("%1 visible %2 at %3,%4 %5x%6 focus %7")
                           .arg(screen->objectName())
                           .arg(screen->isVisible())
                           .arg(screen->x())
                           .arg(screen->y())
                           .arg(screen->width())
                           .arg(screen->height())
                           .arg(focus ? focus->objectName() : QString())};
    const QList<QWidget *> controls = screen->findChildren<QWidget *>();
    for (const QWidget *w : controls) {
        state << QStringLiteral("%1 %2 \"%3\" at %4,%5 %6x%7 visible %8 enabled %9")
                     .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                         w->property("text").toString())
                     .arg(w->x())
                     .arg(w->y())
                     .arg(w->width())
                     .arg(w->height())
                     .arg(w->isVisible())
                     .arg(w->isEnabled());
    }
    return state;
}

}

class TestHelperFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void helperKilledWhileLoading();
    void endlessPageFreezesNoDrillScreen();

private:
    HomepageLauncher *launcher() const { return m_shell->homepageLauncher(); }
    DrillScreen *screen() const { return m_shell->currentScreen(); }
    QPushButton *button(const char *name) const
    {
        return screen()->controls().button(QLatin1String(name));
    }
    // The child's press of 「ホームページへ」, until its window has painted its page.
    void openWorkingWindow();

    Shell *m_shell = nullptr;
};

void TestHelperFaults::init()
{
    m_shell = new Shell([] { return QTime(10, 0, 0); });
    launcher()->setHelperProgram(QStringLiteral(BROWSER_HELPER_PATH));
    m_shell->start();
    QVERIFY(QTest::qWaitForWindowExposed(screen()));
    // The child is in the middle of a problem.
    QWidget *first = screen()->focusWidget();
    QVERIFY(first);
    typeText(first, QStringLiteral("7"));
    QCOMPARE(first->property("text").toString(), QStringLiteral("7"));
}

void TestHelperFaults::cleanup()
{
    delete m_shell;
    flushDeletes();
}

void TestHelperFaults::openWorkingWindow()
{
    const int windows = launcher()->windowCount();
    QSignalSpy painted(launcher(), &HomepageLauncher::pagePainted);
    QTest::mouseClick(button("Command9"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(launcher()->windowCount(), windows + 1, startTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(painted.size(), 1, startTimeoutMs);
}

void TestHelperFaults::helperKilledWhileLoading()
{
    // How long a press takes to a painted page, with the helper to start and with it running:
    // the kills below fall at random moments of these spans.
    QElapsedTimer clock;
    clock.start();
    openWorkingWindow();
    const qint64 coldSpanMs = clock.restart();
    openWorkingWindow();
    const qint64 warmSpanMs = clock.elapsed();
    if (QTest::currentTestFailed())
        return;
    qInfo("press to painted page: %lld ms starting the helper, %lld ms with it running", coldSpanMs,
        warmSpanMs);
    // The screen as the child left it, the button just pressed holding the focus.
    const QStringList untouched = screenState(screen());
    DrillScreen *const drill = screen();

    QRandomGenerator random(20261222u);
    for (int round = 0; round < 100; ++round) {
        // Now into a helper that is starting, now into a window opening beside others.
        const bool cold = random.bounded(2) == 0;
        if (cold)
            launcher()->closeAll();
        const int momentMs = int(random.bounded(qint64(cold ? coldSpanMs : warmSpanMs) + 1));
        QTest::mouseClick(button("Command9"), Qt::LeftButton);
        const qint64 helper = launcher()->helperProcessId();
        QVERIFY(helper > 0);
        // The moment itself is what is random here, so a timer sets it; the waits below are
        // for the events that follow.
        QList<qint64> engine;
        bool killed = false;
        QTimer::singleShot(momentMs, this, [&] {
            engine = Processes::descendants(helper);
            killed = ::kill(pid_t(helper), SIGKILL) == 0;
        });
        QTRY_VERIFY_WITH_TIMEOUT(killed, startTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(launcher()->helperProcessId(), 0, startTimeoutMs);
        QCOMPARE(launcher()->windowCount(), 0);
        // Nothing of the engine outlives its helper.
        QTRY_VERIFY2_WITH_TIMEOUT(
            Processes::allEnded(engine), qPrintable(QString::number(round)), startTimeoutMs);

        QCOMPARE(screen(), drill);
        QCOMPARE(drillScreenCount(), 1);
        QCOMPARE(screenState(screen()), untouched);

        openWorkingWindow();
        if (QTest::currentTestFailed()) {
            qWarning("round %d: killed %d ms after the press (%s)", round, momentMs,
                cold ? "starting" : "running");
            return;
        }
    }

    // and the child carries on with the problem: grading marks it
    QLabel *mark = screen()->controls().label(QStringLiteral("Label8(0)"));
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QVERIFY(mark->isVisible());
}

void TestHelperFaults::endlessPageFreezesNoDrillScreen()
{
    LoopbackServer server;
    launcher()->open(server.address(QStringLiteral("/loop/later")));
    QTRY_COMPARE_WITH_TIMEOUT(launcher()->windowCount(), 1, startTimeoutMs);
    // The page goes into its loop as soon as its picture has been answered.
    QTRY_VERIFY_WITH_TIMEOUT(server.requests(QStringLiteral("/mark/looping")) > 0, startTimeoutMs);
    const QList<qint64> engine = Processes::descendants(launcher()->helperProcessId());

    // The child goes on with the drill meanwhile: grades the answer begun.
    QLabel *mark = screen()->controls().label(QStringLiteral("Label8(0)"));
    QVERIFY(!mark->isVisible());
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QVERIFY(mark->isVisible());

    // The homepage opens beside the frozen page.
    openWorkingWindow();
    QCOMPARE(launcher()->windowCount(), 2);

    // The program's end ends the frozen page too.
    launcher()->closeAll();
    QCOMPARE(launcher()->helperProcessId(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(Processes::allEnded(engine), startTimeoutMs);
}

DRILL_TEST_MAIN(TestHelperFaults)
#include "tst_helperfaults.moc"
