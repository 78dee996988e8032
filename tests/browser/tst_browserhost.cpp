/*
 * Writes open commands into one pipe and reads window counts back from another, with a BrowserHost
 * working between them in this same process. init() makes both pipes and a host for each test, and
 * cleanup() takes them down again. reports() returns every count since init(), so a test compares
 * the whole history and not only the latest number. The QTRY waits matter beyond their patience:
 * they run the event loop the windows live on.
 */
#include "browser/browseraddresses.h"
#include "browser/browserchannel.h"
#include "browser/helpers/browsertestmain.h"
#include "browser/helpers/browserwindowdriver.h"
#include "browser/window/browserhost.h"
#include "browser/window/frmbrowser.h"

#include <QApplication>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace BrowserWindowDriver;

// The helper's host, driven through a pipe as the drill program drives it, in this process so
// that its windows can be used as the child uses them.
class TestBrowserHost : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowCountFollowsEveryClose();
    void emptyOpenGivesTheHomepage();
    void pressPastTheLastWindowRaisesTheNewest();

private:
    void send(const QByteArray &line)
    {
        QCOMPARE(::write(m_commands[1], line.data(), line.size()), line.size());
    }
    QByteArray reports();

    // As pipe() fills them, index 0 is the end to read from and index 1 the end to write to. The
    // host gets the read end here and the write end of m_reports.
    int m_commands[2] = {-1, -1};
    int m_reports[2] = {-1, -1};
    // Grows through one test: the pipe gives each byte once, while a QTRY_COMPARE calls reports()
    // again and again and needs it all each time.
    QByteArray m_reported;
    BrowserHost *m_host = nullptr;
};

void TestBrowserHost::init()
{
    QCOMPARE(::pipe(m_commands), 0);
    QCOMPARE(::pipe(m_reports), 0);
    // Without this the loop in reports() would block as soon as the pipe is drained.
    QCOMPARE(::fcntl(m_reports[0], F_SETFL, O_NONBLOCK), 0);
    m_reported.clear();
    m_host = new BrowserHost(m_commands[0], m_reports[1]);
}

void TestBrowserHost::cleanup()
{
    // The host goes before its input ends, which would end this program as it ends the helper.
    delete m_host;
    m_host = nullptr;
    QTRY_VERIFY(browserWindows().isEmpty());
    for (int fd : {m_commands[0], m_commands[1], m_reports[0], m_reports[1]})
        ::close(fd);
}

QByteArray TestBrowserHost::reports()
{
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(m_reports[0], buffer, sizeof buffer)) > 0)
        m_reported.append(buffer, count);
    // Only the window counts; when a page paints is no matter here.
    QByteArray counts;
    // split() takes the newlines away, so each line that is kept gets its own back.
    for (const QByteArray &line : m_reported.split('\n')) {
        if (BrowserChannel::parseWindows(line))
            counts += line + '\n';
    }
    return counts;
}

void TestBrowserHost::windowCountFollowsEveryClose()
{
    send(BrowserChannel::openCommand({QStringLiteral("about:blank"), 0}));
    send(BrowserChannel::openCommand({QStringLiteral("about:blank"), 0}));
    QTRY_COMPARE(reports(), QByteArray("windows 1\nwindows 2\n"));
    const QList<FrmBrowser *> windows = browserWindows();
    QCOMPARE(windows.size(), 2);
    windows.first()->close();
    QTRY_COMPARE(reports(), QByteArray("windows 1\nwindows 2\nwindows 1\n"));
    windows.last()->close();
    QTRY_COMPARE(reports(), QByteArray("windows 1\nwindows 2\nwindows 1\nwindows 0\n"));
    // and the next press opens a window again
    send(BrowserChannel::openCommand({QStringLiteral("about:blank"), 0}));
    QTRY_COMPARE(reports(), QByteArray("windows 1\nwindows 2\nwindows 1\nwindows 0\nwindows 1\n"));
}

void TestBrowserHost::emptyOpenGivesTheHomepage()
{
    send(BrowserChannel::openCommand({QString(), 0}));
    QTRY_COMPARE(browserWindows().size(), 1);
    FrmBrowser *w = browserWindows().first();
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    QCOMPARE(view(w)->url(), QUrl(QString::fromUtf8(BrowserAddresses::homepage)));
    QVERIFY(!notice(w)->isVisible());
}

void TestBrowserHost::pressPastTheLastWindowRaisesTheNewest()
{
    // Starts at 1 to stop one short of the limit; the last window is then opened alone and can be
    // told from the older ones.
    for (int i = 1; i < BrowserHost::maxWindows; ++i)
        send(BrowserChannel::openCommand({QStringLiteral("about:blank"), 0}));
    QTRY_COMPARE_WITH_TIMEOUT(browserWindows().size(), BrowserHost::maxWindows - 1, loadTimeoutMs);
    const QList<FrmBrowser *> older = browserWindows();
    send(BrowserChannel::openCommand({QStringLiteral("about:blank"), 0}));
    QTRY_COMPARE_WITH_TIMEOUT(browserWindows().size(), BrowserHost::maxWindows, loadTimeoutMs);
    FrmBrowser *newest = nullptr;
    for (FrmBrowser *w : browserWindows()) {
        if (!older.contains(w))
            newest = w;
    }
    QVERIFY(newest);
    // Another window has to be active first, or the newest might be so already and the press would
    // prove nothing.
    older.first()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), older.first());

    send(BrowserChannel::openCommand({QStringLiteral("about:blank"), 0}));
    QTRY_COMPARE(QApplication::activeWindow(), newest);
    QCOMPARE(browserWindows().size(), BrowserHost::maxWindows);
    QVERIFY(reports().endsWith(BrowserChannel::windowsReport(BrowserHost::maxWindows)));
    QVERIFY(!reports().contains(BrowserChannel::windowsReport(BrowserHost::maxWindows + 1)));
}

BROWSER_TEST_MAIN(TestBrowserHost)

#include "tst_browserhost.moc"
