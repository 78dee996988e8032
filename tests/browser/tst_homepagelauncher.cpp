#include "browser/homepagelauncher.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {
constexpr int startTimeoutMs = 30000;

bool processExists(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}
}

class TestHomepageLauncher : public QObject
{
    Q_OBJECT

private slots:
    void drillSideNeverLoadsTheEngine();
    void homepageIsTheBundledPage();
    void eachOpenGivesAnotherWindow();
    void closeAllEndsEveryWindow();
    void killedHelperLeavesTheCallerAndRestarts();
    void destructionEndsTheHelper();
    void missingHelperOpensNothing();
    void helperEndsWhenItsChannelCloses();
    void addressWithLineBreakStaysOneCommand();

private:
    static QString helper() { return QStringLiteral(BROWSER_HELPER_PATH); }
};

void TestHomepageLauncher::drillSideNeverLoadsTheEngine()
{
    // This test links drill and no browser window; after opening windows through the
    // launcher, the engine must still be absent from this process.
    HomepageLauncher launcher;
    launcher.setHelperProgram(helper());
    launcher.open(HomepageLauncher::homepageAddress());
    QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 1, startTimeoutMs);
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(!mapped.contains("libQt6WebEngine"));
    QVERIFY(mapped.contains("libQt6Core"));
}

void TestHomepageLauncher::homepageIsTheBundledPage()
{
    QCOMPARE(HomepageLauncher::homepageAddress(), QStringLiteral("qrc:/homepage/index.html"));
}

void TestHomepageLauncher::eachOpenGivesAnotherWindow()
{
    HomepageLauncher launcher;
    launcher.setHelperProgram(helper());
    QSignalSpy opened(&launcher, &HomepageLauncher::opened);
    launcher.open(HomepageLauncher::homepageAddress());
    launcher.open(HomepageLauncher::homepageAddress());
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.at(1).at(0).toString(), HomepageLauncher::homepageAddress());
    QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 2, startTimeoutMs);
    const qint64 pid = launcher.helperProcessId();
    launcher.open(HomepageLauncher::homepageAddress());
    QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 3, startTimeoutMs);
    // one helper for them all
    QCOMPARE(launcher.helperProcessId(), pid);
}

void TestHomepageLauncher::closeAllEndsEveryWindow()
{
    HomepageLauncher launcher;
    launcher.setHelperProgram(helper());
    launcher.open(HomepageLauncher::homepageAddress());
    launcher.open(HomepageLauncher::homepageAddress());
    QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 2, startTimeoutMs);
    const qint64 pid = launcher.helperProcessId();
    QVERIFY(processExists(pid));

    launcher.closeAll();
    QCOMPARE(launcher.windowCount(), 0);
    QCOMPARE(launcher.helperProcessId(), 0);
    QVERIFY(!processExists(pid));

    // and the next press works again
    launcher.open(HomepageLauncher::homepageAddress());
    QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 1, startTimeoutMs);
}

void TestHomepageLauncher::killedHelperLeavesTheCallerAndRestarts()
{
    HomepageLauncher launcher;
    launcher.setHelperProgram(helper());
    QSignalSpy counts(&launcher, &HomepageLauncher::windowCountChanged);
    launcher.open(HomepageLauncher::homepageAddress());
    QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 1, startTimeoutMs);
    const qint64 crashed = launcher.helperProcessId();

    QCOMPARE(::kill(pid_t(crashed), SIGKILL), 0);
    QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 0, startTimeoutMs);
    QCOMPARE(counts.last().at(0).toInt(), 0);

    launcher.open(HomepageLauncher::homepageAddress());
    QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 1, startTimeoutMs);
    QVERIFY(launcher.helperProcessId() != crashed);
}

void TestHomepageLauncher::destructionEndsTheHelper()
{
    qint64 pid = 0;
    {
        HomepageLauncher launcher;
        launcher.setHelperProgram(helper());
        launcher.open(HomepageLauncher::homepageAddress());
        QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 1, startTimeoutMs);
        pid = launcher.helperProcessId();
    }
    QVERIFY(!processExists(pid));
}

void TestHomepageLauncher::missingHelperOpensNothing()
{
    HomepageLauncher launcher;
    launcher.setHelperProgram(QStringLiteral("/nonexistent/piyomaru-browser"));
    launcher.open(HomepageLauncher::homepageAddress());
    QCOMPARE(launcher.windowCount(), 0);
    QTRY_COMPARE(launcher.helperProcessId(), 0);
    launcher.closeAll();
}

void TestHomepageLauncher::helperEndsWhenItsChannelCloses()
{
    // As when the drill program dies without a word: the helper sees its input end and goes.
    QProcess process;
    QByteArray reports;
    connect(&process, &QProcess::readyReadStandardOutput, this,
        [&] { reports += process.readAllStandardOutput(); });
    process.start(helper(), {});
    QVERIFY(process.waitForStarted(startTimeoutMs));
    process.write("open qrc%3A%2Fhomepage%2Findex.html\nopen about%3Ablank\n");
    QTRY_COMPARE_WITH_TIMEOUT(reports, QByteArray("windows 1\nwindows 2\n"), startTimeoutMs);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(startTimeoutMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

void TestHomepageLauncher::addressWithLineBreakStaysOneCommand()
{
    HomepageLauncher launcher;
    launcher.setHelperProgram(helper());
    launcher.open(QStringLiteral("about:blank\nopen about:blank"));
    QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 1, startTimeoutMs);
    launcher.open(QStringLiteral("about:blank"));
    QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 2, startTimeoutMs);
}

QTEST_GUILESS_MAIN(TestHomepageLauncher)
#include "tst_homepagelauncher.moc"
