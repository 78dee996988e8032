/*
 * Drives HomepageLauncher and the helper program it starts, from a process that has no GUI of its
 * own. Some tests go through the launcher and watch its window count; others start the helper with
 * a bare QProcess and speak the line protocol over its pipes; the parsing tests call
 * BrowserChannel with no process at all. Commands go to the helper's standard input and reports
 * come back on its standard output, so waiting for a window means letting the event loop turn,
 * which the QTRY macros do. No test keeps state for the next: launchers and processes are locals
 * of the test that uses them.
 */
#include "browser/browserchannel.h"
#include "browser/helpers/loopbackserver.h"
#include "browser/helpers/processes.h"
#include "browser/homepagelauncher.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {
// Limits a single wait, not a whole test. A QTRY macro returns as soon as its condition holds, so
// a generous limit costs time only when something fails.
constexpr int startTimeoutMs = 30000;

// The helper's reports of its window count, without the others ("painted").
QByteArray windowReports(const QByteArray &reports)
{
    // Works on all the text gathered so far, so a polling caller can simply ask again. "windows
    // 1\npainted\nwindows 2\n" gives "windows 1\nwindows 2\n"; the empty piece after the last line
    // break matches nothing.
    QByteArray counts;
    for (const QByteArray &line : reports.split('\n')) {
        if (line.startsWith("windows "))
            counts += line + '\n';
    }
    return counts;
}

bool processExists(qint64 pid)
{
    // Signal 0 delivers nothing and just reports whether the process can be signalled. The guard
    // matters because kill() takes 0 and negative numbers as process groups, and the launcher
    // gives 0 when it has no helper. An ended child still counts as existing until its parent has
    // waited for it.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}
}

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table first,
// and the slot of the same name without the ending then runs once for each row.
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
    void helperEndsWhateverDialogIsUp_data();
    void helperEndsWhateverDialogIsUp();
    void addressWithLineBreakStaysOneCommand();
    void openCarriesTheUserTime_data();
    void openCarriesTheUserTime();
    void openCommandParsing_data();
    void openCommandParsing();
    void buttonAndLaunchParsing_data();
    void buttonAndLaunchParsing();
    void helperOpensWhateverTheTime();
    void reportParsing_data();
    void reportParsing();
    void linesArriveInPieces();

private:
    // The build must define the macro as a plain string literal, since QStringLiteral turns it
    // into UTF-16 at compile time.
    static QString helper() { return QStringLiteral(BROWSER_HELPER_PATH); }
};

void TestHomepageLauncher::drillSideNeverLoadsTheEngine()
{
    // This test links drill and no browser window; after opening windows through the
    // launcher, the engine must still be absent from this process.
    HomepageLauncher launcher;
    launcher.setHelperProgram(helper());
    launcher.open(HomepageLauncher::homepageAddress());
    // The map is read after a window has been reported, so anything the launcher loads in order to
    // open one is already in it.
    QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 1, startTimeoutMs);
    // The kernel lists here the files mapped into this process, including libraries loaded long
    // after the start.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(!mapped.contains("libQt6WebEngine"));
    // Shows that the list was really read and names libraries in this form; an empty read would
    // satisfy the check above.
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
    // Compared without waiting: the signal must have been emitted by the time open() returns,
    // whether or not a window has been reported yet.
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.at(1).at(0).toString(), HomepageLauncher::homepageAddress());
    QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 2, startTimeoutMs);
    // Taken while two windows are up, so that the third can be shown to come from the same
    // process.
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
    // Must be read before closeAll(), after which the launcher gives 0.
    const qint64 pid = launcher.helperProcessId();
    QVERIFY(processExists(pid));

    launcher.closeAll();
    // These three are plain compares with no wait. closeAll() has to return with the count cleared
    // and the helper both ended and waited for, or its process id would still be found.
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

    // SIGKILL cannot be caught, so the helper gets no chance to report that its windows are gone.
    // The count can fall to 0 only because the launcher notices the end of the process.
    QCOMPARE(::kill(pid_t(crashed), SIGKILL), 0);
    QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 0, startTimeoutMs);
    // The last signal must agree with the property, or a listener would go on showing an open
    // window.
    QCOMPARE(counts.last().at(0).toInt(), 0);

    launcher.open(HomepageLauncher::homepageAddress());
    QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 1, startTimeoutMs);
    QVERIFY(launcher.helperProcessId() != crashed);
}

void TestHomepageLauncher::destructionEndsTheHelper()
{
    // Declared outside the block so that it outlives the launcher. The check after the block does
    // not wait, so the destructor itself has to see the helper out.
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
    // Given time, because a failed start may be noticed only once the event loop runs.
    QTRY_COMPARE(launcher.helperProcessId(), 0);
    // Closing with no helper running must simply return.
    launcher.closeAll();
}

void TestHomepageLauncher::helperEndsWhenItsChannelCloses()
{
    // As when the drill program dies without a word: the helper sees its input end and goes.
    QProcess process;
    QByteArray reports;
    // Output is gathered as it arrives while the event loop runs. One read may bring part of a
    // report or several, hence the appending.
    connect(&process, &QProcess::readyReadStandardOutput, this,
        [&] { reports += process.readAllStandardOutput(); });
    process.start(helper(), {});
    QVERIFY(process.waitForStarted(startTimeoutMs));
    // Written by hand in the channel's own form: the address is percent-encoded, ":" as %3A and
    // "/" as %2F, and a line break ends the command. Both commands go in one write, so the helper
    // must split them itself.
    process.write("open qrc%3A%2Fhomepage%2Findex.html\nopen about%3Ablank\n");
    QTRY_COMPARE_WITH_TIMEOUT(
        windowReports(reports), QByteArray("windows 1\nwindows 2\n"), startTimeoutMs);
    // The helper now reads end of file on its standard input; no quit command is sent.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(startTimeoutMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

void TestHomepageLauncher::helperEndsWhateverDialogIsUp_data()
{
    // The helper can be told to end in two ways, by command or by losing its input, and a dialog
    // must hold up neither.
    QTest::addColumn<bool>("quit");
    QTest::newRow("quit") << true;
    QTest::newRow("end of input") << false;
}

void TestHomepageLauncher::helperEndsWhateverDialogIsUp()
{
    // A page's dialog runs an event loop of its own, and its window refuses to close while it
    // runs; the helper ends all the same, with every engine process, and is never killed.
    QFETCH(bool, quit);
    LoopbackServer server;
    QProcess process;
    QByteArray reports;
    connect(&process, &QProcess::readyReadStandardOutput, this,
        [&] { reports += process.readAllStandardOutput(); });
    process.start(helper(), {});
    QVERIFY(process.waitForStarted(startTimeoutMs));
    process.write(BrowserChannel::openCommand({server.address("/quit-dialog"), 0}));
    // The page raises its dialog as soon as its report has arrived.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests("/mark/alerting"), 1, startTimeoutMs);
    // Listed while the helper is alive, because its children could not be traced from its process
    // id once it had gone. The list must not be empty, or the check that they have all ended would
    // prove nothing.
    const QList<qint64> engine = Processes::descendants(process.processId());
    QVERIFY(!engine.isEmpty());
    if (quit)
        process.write(BrowserChannel::quitCommand());
    else
        process.closeWriteChannel();
    QVERIFY(process.waitForFinished(startTimeoutMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // Waited for separately, as the engine's processes are not children of this test and may end a
    // little after the helper.
    QTRY_VERIFY_WITH_TIMEOUT(Processes::allEnded(engine), startTimeoutMs);
    // Compares just the beginning, leaving room for reports sent while the window goes away.
    QVERIFY(windowReports(reports).startsWith("windows 1\n"));
}

void TestHomepageLauncher::addressWithLineBreakStaysOneCommand()
{
    HomepageLauncher launcher;
    launcher.setHelperProgram(helper());
    // Written raw, the line break would end the first command and begin a second, and two windows
    // would open. Encoded, it is %0A inside a single address.
    launcher.open(QStringLiteral("about:blank\nopen about:blank"));
    QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 1, startTimeoutMs);
    launcher.open(QStringLiteral("about:blank"));
    QTRY_COMPARE_WITH_TIMEOUT(launcher.windowCount(), 2, startTimeoutMs);
}

void TestHomepageLauncher::openCarriesTheUserTime_data()
{
    QTest::addColumn<quint32>("userTime");
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("a press") << quint32(123456789) << QByteArray("open about%3Ablank 123456789\n");
    // 4294967295 is 2^32 - 1, the largest value the field can hold; a signed 32-bit type on the
    // way would spoil it.
    QTest::newRow("latest X time")
        << quint32(4294967295u) << QByteArray("open about%3Ablank 4294967295\n");
    // Zero stands for no time, and the field is then left out rather than written as 0.
    QTest::newRow("no time") << quint32(0) << QByteArray("open about%3Ablank\n");
}

void TestHomepageLauncher::openCarriesTheUserTime()
{
    QFETCH(quint32, userTime);
    QFETCH(QByteArray, command);
    // A stand-in helper that keeps what it is told.
    QTemporaryDir dir;
    const QString heard = dir.filePath(QStringLiteral("heard"));
    const QString stub = dir.filePath(QStringLiteral("helper"));
    QFile script(stub);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The exec puts cat in place of the shell, so the process the launcher started is the one
    // reading the pipe, and it ends at end of input. The output file is found beside the script
    // through $0.
    script.write("#!/bin/sh\nexec cat > \"$(dirname \"$0\")/heard\"\n");
    // Has to come before the start: it flushes the text, and Linux refuses to execute a file that
    // is open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    HomepageLauncher launcher;
    launcher.setHelperProgram(stub);
    launcher.open(QStringLiteral("about:blank"), userTime);
    launcher.closeAll();
    QFile file(heard);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The exact text shows that the open command came first, quit last, and nothing else was sent.
    QCOMPARE(file.readAll(), command + "quit\n");
}

void TestHomepageLauncher::openCommandParsing_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("isOpen");
    QTest::addColumn<QString>("address");
    QTest::addColumn<quint32>("userTime");
    const QString blank = QStringLiteral("about:blank");
    QTest::newRow("address only") << QByteArray("open about%3Ablank") << true << blank << 0u;
    QTest::newRow("with time") << QByteArray("open about%3Ablank 4711") << true << blank << 4711u;
    QTest::newRow("largest time") << QByteArray("open about%3Ablank 4294967295") << true << blank
                                  << 4294967295u;
    // 4294967296 is 2^32, one too many. The time becomes 0 instead of wrapping round, and the
    // address is still used.
    QTest::newRow("time past 32 bits")
        << QByteArray("open about%3Ablank 4294967296") << true << blank << 0u;
    // The value, 42, would fit; it is the number of digits that gets the field refused.
    QTest::newRow("very long time")
        << QByteArray("open about%3Ablank 000000000000000000042") << true << blank << 0u;
    QTest::newRow("negative time") << QByteArray("open about%3Ablank -5") << true << blank << 0u;
    QTest::newRow("signed time") << QByteArray("open about%3Ablank +5") << true << blank << 0u;
    QTest::newRow("hex time") << QByteArray("open about%3Ablank 0x10") << true << blank << 0u;
    QTest::newRow("word for time") << QByteArray("open about%3Ablank now") << true << blank << 0u;
    QTest::newRow("empty time") << QByteArray("open about%3Ablank ") << true << blank << 0u;
    QTest::newRow("later fields") << QByteArray("open about%3Ablank 7 token=x") << true << blank
                                  << 7u;
    // The line is split at its spaces before the address is decoded, so "a%20b 9" gives the
    // address "a b" and the time 9.
    QTest::newRow("encoded space stays in the address")
        << QByteArray("open a%20b 9") << true << QStringLiteral("a b") << 9u;
    // The word and its space are enough to make an open command, here with an empty address;
    // without the space, as in the next row, it is none.
    QTest::newRow("no address") << QByteArray("open ") << true << QString() << 0u;
    QTest::newRow("no space") << QByteArray("open") << false << QString() << 0u;
    QTest::newRow("other command") << QByteArray("quit") << false << QString() << 0u;
    QTest::newRow("capitals") << QByteArray("OPEN about%3Ablank 1") << false << QString() << 0u;
}

void TestHomepageLauncher::openCommandParsing()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, isOpen);
    QFETCH(QString, address);
    QFETCH(quint32, userTime);
    const std::optional<BrowserChannel::Open> open = BrowserChannel::parseOpen(line);
    QCOMPARE(open.has_value(), isOpen);
    // Lines that are no open command end here, as an empty optional must not be dereferenced.
    if (!open)
        return;
    QCOMPARE(open->address, address);
    QCOMPARE(open->userTime, userTime);
    // and what the launcher writes reads back the same
    QCOMPARE(
        BrowserChannel::parseOpen(BrowserChannel::openCommand(*open).chopped(1))->address, address);
}

// The button the new window must leave uncovered travels as left,top,width,height, and the
// launch's startup id after it.
void TestHomepageLauncher::buttonAndLaunchParsing_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QRect>("keepClear");
    QTest::addColumn<QByteArray>("startupId");
    QTest::addColumn<quint32>("userTime");
    const QByteArray none;
    const QByteArray id("piyomaru-4711-1_TIME7");
    // clang-format off
    QTest::newRow("button") << QByteArray("open a 7 767,409,304,33") << QRect(767, 409, 304, 33) << none << 7u;
    // A monitor to the left of or above the main one has negative coordinates, so these are valid
    // for the position, though not for the size.
    QTest::newRow("left monitor") << QByteArray("open a 0 -1200,-40,304,33") << QRect(-1200, -40, 304, 33) << none << 0u;
    QTest::newRow("no rectangle") << QByteArray("open a 7") << QRect() << none << 7u;
    // A rectangle that does not parse is dropped as a whole, and the time before it is kept.
    QTest::newRow("three numbers") << QByteArray("open a 7 1,2,3") << QRect() << none << 7u;
    QTest::newRow("negative size") << QByteArray("open a 7 1,2,-3,4") << QRect() << none << 7u;
    QTest::newRow("words") << QByteArray("open a 7 x,y,w,h") << QRect() << none << 7u;
    QTest::newRow("huge") << QByteArray("open a 7 1,2,99999999999,4") << QRect() << none << 7u;
    QTest::newRow("button and launch") << QByteArray("open a 7 1,2,3,4 " + id) << QRect(1, 2, 3, 4) << id << 7u;
    // The dash holds the rectangle's place, so the id stays the fourth field after the word.
    QTest::newRow("launch without button") << QByteArray("open a 7 - " + id) << QRect() << id << 7u;
    // C++ takes all hex digits that follow \x, so the literal is "ab" and the one control
    // character 0x1C. The id is dropped, not shortened.
    QTest::newRow("control character in the id") << QByteArray("open a 7 - ab\x01c") << QRect() << none << 7u;
    QTest::newRow("overlong id") << QByteArray("open a 7 - " + QByteArray(201, 'x')) << QRect() << none << 7u;
    QTest::newRow("later fields") << QByteArray("open a 7 1,2,3,4 " + id + " more") << QRect(1, 2, 3, 4) << id << 7u;
    // clang-format on
}

void TestHomepageLauncher::buttonAndLaunchParsing()
{
    QFETCH(QByteArray, line);
    QFETCH(QRect, keepClear);
    QFETCH(QByteArray, startupId);
    QFETCH(quint32, userTime);
    const std::optional<BrowserChannel::Open> open = BrowserChannel::parseOpen(line);
    QVERIFY(open);
    QCOMPARE(open->keepClear, keepClear);
    QCOMPARE(open->startupId, startupId);
    QCOMPARE(open->userTime, userTime);
    // chopped(1) removes the line break that openCommand() adds, since parseOpen() takes a line
    // without it. The round trip also shows that an id without a rectangle is still written in its
    // right place.
    const std::optional<BrowserChannel::Open> again
        = BrowserChannel::parseOpen(BrowserChannel::openCommand(*open).chopped(1));
    QCOMPARE(again->keepClear, keepClear);
    QCOMPARE(again->startupId, startupId);
    QCOMPARE(again->userTime, userTime);
}

void TestHomepageLauncher::helperOpensWhateverTheTime()
{
    // A time the helper cannot use is dropped; the window opens all the same.
    QProcess process;
    QByteArray reports;
    connect(&process, &QProcess::readyReadStandardOutput, this,
        [&] { reports += process.readAllStandardOutput(); });
    process.start(helper(), {});
    QVERIFY(process.waitForStarted(startTimeoutMs));
    // Four forms of time: well-formed, a word, too large for 32 bits, and followed by fields that
    // are neither a rectangle nor more than a short id.
    process.write("open about%3Ablank 12345\nopen about%3Ablank junk\n"
                  "open about%3Ablank 99999999999999\nopen about%3Ablank 1 2 3\n");
    QTRY_COMPARE_WITH_TIMEOUT(windowReports(reports),
        QByteArray("windows 1\nwindows 2\nwindows 3\nwindows 4\n"), startTimeoutMs);
    process.write("quit\n");
    QVERIFY(process.waitForFinished(startTimeoutMs));
    QCOMPARE(process.exitCode(), 0);
}

void TestHomepageLauncher::reportParsing_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("windows"); // -1: no windows report
    QTest::addColumn<bool>("painted");
    // clang-format off
    QTest::newRow("no window") << BrowserChannel::windowsReport(0).chopped(1) << 0 << false;
    // Nine digits are accepted. The ten of 1234567890 below are refused, though that number would
    // still fit an int.
    QTest::newRow("many windows") << BrowserChannel::windowsReport(123456789).chopped(1) << 123456789 << false;
    QTest::newRow("painted") << BrowserChannel::paintedReport().chopped(1) << -1 << true;
    QTest::newRow("negative count") << QByteArray("windows -1") << -1 << false;
    QTest::newRow("count past the digits") << QByteArray("windows 1234567890") << -1 << false;
    QTest::newRow("no count") << QByteArray("windows ") << -1 << false;
    QTest::newRow("a word for the count") << QByteArray("windows two") << -1 << false;
    QTest::newRow("painted, and more") << QByteArray("painted twice") << -1 << false;
    QTest::newRow("a command") << BrowserChannel::openCommand({"about:blank", 0}).chopped(1) << -1 << false;
    // clang-format on
}

void TestHomepageLauncher::reportParsing()
{
    QFETCH(QByteArray, line);
    QFETCH(int, windows);
    QFETCH(bool, painted);
    // A line that gives no count comes back as an empty optional, which is compared as -1.
    QCOMPARE(BrowserChannel::parseWindows(line).value_or(-1), windows);
    QCOMPARE(BrowserChannel::isPainted(line), painted);
    QVERIFY(!BrowserChannel::isQuit(line));
}

void TestHomepageLauncher::linesArriveInPieces()
{
    // A pipe hands over what has arrived, which may end inside a line.
    QByteArray pending = "open a 1\nqu";
    // takeLines() removes the finished lines from the buffer, without their line breaks, and
    // leaves the unfinished rest for the next read.
    QCOMPARE(BrowserChannel::takeLines(pending), QList<QByteArray> {"open a 1"});
    QCOMPARE(pending, QByteArray("qu"));
    // The buffer is now "quit\n\nopen b": the two halves join into "quit", the blank line comes
    // out as an empty entry, and "open b" waits for its line break.
    pending += "it\n\nopen b";
    QCOMPARE(BrowserChannel::takeLines(pending), (QList<QByteArray> {"quit", ""}));
    QCOMPARE(pending, QByteArray("open b"));
    QVERIFY(BrowserChannel::takeLines(pending).isEmpty());
    QCOMPARE(pending, QByteArray("open b"));
}

// Makes a QCoreApplication and not a GUI application, so the windows exist solely in the helper's
// process.
QTEST_GUILESS_MAIN(TestHomepageLauncher)
#include "tst_homepagelauncher.moc"
