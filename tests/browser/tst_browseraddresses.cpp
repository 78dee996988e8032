#include "browser/addresspolicy.h"
#include "browser/helpers/browsertestmain.h"
#include "browser/helpers/browserwindowdriver.h"
#include "browser/helpers/loopbackserver.h"
#include "browser/window/browserengine.h"
#include "browser/window/frmbrowser.h"

#include <QApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace BrowserWindowDriver;

namespace {

// The notices an address can get: a scheme the window does not open, and text that is no
// address at all.
const QStringList notices
    = {QStringLiteral("このアドレスは開けません。\n"
                      "開けるのは「http://」か「https://」で始まるアドレスです。"),
        QStringLiteral("このアドレスは開けません。\nアドレスが正しいか、たしかめてください。")};

// Pieces that odd addresses are made of: schemes allowed or not, in any case; hosts that
// are odd, foreign or huge; and text of every kind.
const QStringList schemes = {"http://", "https://", "HTTP://", "hTtPs:", "qrc:/", "file://",
    "data:", "javascript:", "about:", "chrome://", "view-source:", "ftp://", "mailto:", "ws://",
    "blob:", "intent://", "", "", "", "://", ":", "//"};
const QStringList hosts = {"127.0.0.1:%1", "127.0.0.1:%1", "localhost:%1", "例え.テスト", "ドリル",
    "xn--", "999.999.999.999", "[::1]:%1", "[::1", "a..b", "-.-", "%41%42",
    "ｅｘａｍｐｌｅ．ｃｏｍ", "😀.jp", "user:pass@127.0.0.1:%1", "127.0.0.1:0", "127.0.0.1:99999",
    "", " ", QString(300, u'x'), "homepage", "0x7f.1:%1", "1.0x10000000000000000"};
const QStringList pathCharacters
    = QStringLiteral(
          "a b c X Y Z 0 1 8 9 / ? # & = % : ; @ ! $ ' ( ) * + , - . _ ~ \" < > [ ] \\ ^ ` { | } "
          "あ い う ア イ ウ 漢 字 ｱ ｲ ｳ １ ２ ３ 　 ° € 😀 🍙")
          .split(u' ')
    << QStringLiteral(" ");

// Addresses that AddressPolicy opens, each typed and loaded: the rest never reach the engine.
constexpr int openedAddresses = 150;

QString oddAddress(QRandomGenerator &random, quint16 port)
{
    const auto pick
        = [&random](const QStringList &list) { return list.at(random.bounded(list.size())); };
    QString address
        = pick(schemes) + QString(pick(hosts)).replace(QStringLiteral("%1"), QString::number(port));
    // Now and then a very long one, which the driver pastes, as a parent would.
    const int length = random.bounded(8) == 0 ? random.bounded(maxTypedLength, 4 * maxTypedLength)
                                              : random.bounded(40);
    for (int i = 0; i < length; ++i)
        address += pathCharacters.at(random.bounded(pathCharacters.size()));
    // Now and then a blank at either end, as a child's typing leaves it.
    if (random.bounded(6) == 0)
        address.prepend(u' ');
    if (random.bounded(6) == 0)
        address.append(u' ');
    return address;
}

}

class TestBrowserAddresses : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void oddAddresses_data();
    void oddAddresses();
    void fuzzedAddresses();

private:
    // What any address leaves behind, once the window is done with it: either the notice and
    // nothing loaded, or the page the address led to (perhaps an error page) at the top of
    // the list, with its name as the caption.
    void checkSettled(FrmBrowser *w, const QUrl &before, int startedBefore, const QString &typed);

    LoopbackServer m_server;
    QSignalSpy *m_started = nullptr;
};

void TestBrowserAddresses::cleanup()
{
    for (FrmBrowser *window : browserWindows())
        window->close();
    QTRY_VERIFY(browserWindows().isEmpty());
}

void TestBrowserAddresses::checkSettled(
    FrmBrowser *w, const QUrl &before, int startedBefore, const QString &typed)
{
    QTRY_VERIFY2_WITH_TIMEOUT(idle(w), qPrintable(typed), loadTimeoutMs);
    QVERIFY2(w->isVisible(), qPrintable(typed));
    QVERIFY2(w->windowTitle() != QStringLiteral("作業中..."), qPrintable(typed));
    const QStringList list = items(w);
    QCOMPARE(QSet<QString>(list.cbegin(), list.cend()).size(), list.size());
    if (notice(w)->isVisible()) {
        QVERIFY2(notices.contains(w->findChild<QLabel *>(QStringLiteral("noticeText"))->text()),
            qPrintable(typed));
        QCOMPARE(view(w)->url(), before);
        QCOMPARE(m_started->size(), startedBefore);
    } else if (m_started->size() > startedBefore) {
        QCOMPARE(w->windowTitle(), view(w)->title());
        QCOMPARE(items(w).first(), view(w)->url().toString());
    } else {
        // Only blank text starts nothing and says nothing.
        QVERIFY2(typed.trimmed().isEmpty(), qPrintable(typed));
        QCOMPARE(view(w)->url(), before);
    }
}

void TestBrowserAddresses::oddAddresses_data()
{
    // What AddressPolicy opens, the engine must load: Chromium drops some addresses without a
    // word, and the window would then wait on a load that never comes. The rules themselves
    // are tried in tst_addresspolicy; here, one address of each kind they open, and one of
    // each notice to show that the window tells it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("notice"); // into notices; -1 for none
    const QString server = m_server.address(QString());
    const QString port = QString::number(m_server.serverPort());
    // clang-format off
    QTest::newRow("blanks") << "     " << false << -1;
    QTest::newRow("blanks around an address") << "  " + server + "/title/Trimmed  " << true << -1;
    QTest::newRow("long path, typed") << server + "/" + QString(1900, u'a') << true << -1;
    QTest::newRow("longer path, pasted") << server + "/" + QString(30000, u'b') << true << -1;
    QTest::newRow("past the box's limit, pasted") << server + "/" + QString(3000000, u'c') << true << -1;
    QTest::newRow("non-ASCII host") << "http://例え.テスト/" << true << -1;
    QTest::newRow("a Japanese word") << "さんすう" << true << -1;
    QTest::newRow("emoji host") << "http://😀.jp/" << true << -1;
    QTest::newRow("host and port") << server.mid(7) + "/title/Bare" << true << -1;
    QTest::newRow("localhost and port") << "localhost:" + port + "/title/Local" << true << -1;
    QTest::newRow("https to a plain server") << "https://" + server.mid(7) + "/" << true << -1;
    QTest::newRow("IPv4, short") << "http://127.1:" + port + "/title/Short" << true << -1;
    QTest::newRow("IPv4, hex and octal") << "0x7f.0.00.1:" + port + "/title/Hex" << true << -1;
    QTest::newRow("IPv4, hex with leading zeros") << "http://0x00000000000000001:" + port + "/" << true << -1;
    QTest::newRow("a path on the disk") << "/etc/passwd" << false << 0;
    QTest::newRow("words") << "hello world" << false << 1;
    // clang-format on
}

void TestBrowserAddresses::oddAddresses()
{
    QFETCH(QString, text);
    QFETCH(bool, loads);
    QFETCH(int, notice);
    FrmBrowser *w = new FrmBrowser;
    QSignalSpy started(view(w)->page(), &QWebEnginePage::loadStarted);
    m_started = &started;
    w->setStartingAddress(m_server.address("/title/First"));
    w->show();
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    const int startedBefore = started.size();
    typeAddress(w, text);
    checkSettled(w, view(w)->url(), startedBefore, text);
    QCOMPARE(started.size() > startedBefore, loads);
    QCOMPARE(::notice(w)->isVisible(), notice >= 0);
    if (notice >= 0)
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("noticeText"))->text(), notices.at(notice));
    // and the window still works
    typeAddress(w, m_server.address("/title/After"));
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("After"), loadTimeoutMs);
}

void TestBrowserAddresses::fuzzedAddresses()
{
    QRandomGenerator random(20261222u);
    FrmBrowser *w = new FrmBrowser;
    QSignalSpy started(view(w)->page(), &QWebEnginePage::loadStarted);
    m_started = &started;
    w->setStartingAddress(m_server.address("/title/First"));
    w->show();
    QTRY_VERIFY_WITH_TIMEOUT(idle(w), loadTimeoutMs);
    for (int i = 0; i < openedAddresses;) {
        const QString text = oddAddress(random, m_server.serverPort());
        if (AddressPolicy::read(text.left(addressBox(w)->lineEdit()->maxLength())).verdict
            != AddressPolicy::Verdict::Open)
            continue;
        ++i;
        const QUrl before = view(w)->url();
        const int startedBefore = started.size();
        typeAddress(w, text);
        checkSettled(w, before, startedBefore, text);
        QVERIFY2(started.size() > startedBefore, qPrintable(text));
        if (QTest::currentTestFailed()) {
            qWarning("address %d: %s", i, qPrintable(text));
            return;
        }
    }
    typeAddress(w, m_server.address("/title/After"));
    QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QStringLiteral("After"), loadTimeoutMs);
}

BROWSER_TEST_MAIN(TestBrowserAddresses)

#include "tst_browseraddresses.moc"
