/*
 * Checks the rules for which addresses the browser opens, as tables of input and expected outcome.
 * Each `_data` function fills a table, and Qt Test then runs its partner once per row, fetching
 * the cells by column name. The rules are plain functions of their arguments, so the tests share
 * no state and need neither a window nor an engine. Typed text goes through read(), ready-made
 * addresses through check(), and what pages ask for through opensInPlace() and mayNavigate().
 */
#include "browser/addresspolicy.h"

#include <QTest>

using AddressPolicy::Verdict;

// Lets a Verdict be a table column, whose cells are stored by metatype. It has to stand at global
// scope, outside any namespace.
Q_DECLARE_METATYPE(AddressPolicy::Verdict)

class TestAddressPolicy : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the tables by name: a slot `x` gets its rows from `x_data`, so the two must be
    // renamed together.
    void typedText_data();
    void typedText();
    void ipv4Hosts_data();
    void ipv4Hosts();
    void givenAddresses_data();
    void givenAddresses();
    void newWindows_data();
    void newWindows();
    void pageNavigations_data();
    void pageNavigations();
    void notices_data();
    void notices();
};

// `opened` is the address's text when the verdict is Open and empty otherwise.
void TestAddressPolicy::typedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("opened");
    // 30,022 characters in all: long, but still expected to open unchanged. The row past the limit
    // has 3,000,017.
    const QString longPath = "http://127.0.0.1:8080/" + QString(30000, u'b');
    // clang-format off
    QTest::newRow("empty") << "" << Verdict::Nothing << "";
    QTest::newRow("blanks") << "     " << Verdict::Nothing << "";
    // U+3000, the blank a Japanese keyboard types, has to count as a blank too.
    QTest::newRow("full-width blanks") << "　　" << Verdict::Nothing << "";
    QTest::newRow("tab and line feed") << "\t\n" << Verdict::Nothing << "";
    QTest::newRow("blanks around an address") << "  http://127.0.0.1:8080/title/Trimmed  " << Verdict::Open << "http://127.0.0.1:8080/title/Trimmed";
    QTest::newRow("a bare host") << "www.example.com" << Verdict::Open << "http://www.example.com";
    QTest::newRow("host and port") << "127.0.0.1:8080/title/Bare" << Verdict::Open << "http://127.0.0.1:8080/title/Bare";
    // By its form "localhost:" could be a scheme, as "mailto:" is. The number after the colon
    // makes it a host and port, even for a single letter as in the next row.
    QTest::newRow("a word and a port") << "localhost:8080/x" << Verdict::Open << "http://localhost:8080/x";
    QTest::newRow("a letter and a port") << "x:8080" << Verdict::Open << "http://x:8080";
    QTest::newRow("IPv6 and port") << "[::1]:8080" << Verdict::Open << "http://[::1]:8080";
    QTest::newRow("upper-case scheme") << "HTTPS://example.com/" << Verdict::Open << "https://example.com/";
    QTest::newRow("the homepage") << "qrc:/homepage/index.html" << Verdict::Open << "qrc:/homepage/index.html";
    QTest::newRow("the homepage, upper case") << "QRC:/homepage/index.html" << Verdict::Open << "qrc:/homepage/index.html";
    QTest::newRow("the blank page") << "about:blank" << Verdict::Open << "about:blank";
    // The host is expected in its ASCII form here, while the emoji host two rows down is expected
    // unchanged.
    QTest::newRow("non-ASCII host") << "http://例え.テスト/" << Verdict::Open << "http://xn--r8jz45g.xn--zckzah/";
    QTest::newRow("a Japanese word") << "さんすう" << Verdict::Open << "http://xn--p8j3am5u";
    QTest::newRow("emoji host") << "http://😀.jp/" << Verdict::Open << "http://😀.jp/";
    // toString() shows a blank as a blank; in the encoded address it is %20.
    QTest::newRow("a blank in the path") << "http://127.0.0.1:8080/a b" << Verdict::Open << "http://127.0.0.1:8080/a b";
    QTest::newRow("long path") << longPath << Verdict::Open << longPath;
    QTest::newRow("past Chromium's limit") << "http://127.0.0.1/" + QString(3000000, u'c') << Verdict::TooLong << "";
    // Malformed rather than TooLong: the address as a whole is short enough, but a DNS label holds
    // no more than 63 characters.
    QTest::newRow("long host") << "http://" + QString(5000, u'h') + ".jp/" << Verdict::Malformed << "";
    QTest::newRow("words") << "hello world" << Verdict::Malformed << "";
    QTest::newRow("full-width address") << "ｈｔｔｐ：／／ｅｘａｍｐｌｅ．ｃｏｍ／" << Verdict::Malformed << "";
    QTest::newRow("scheme only") << "http://" << Verdict::Malformed << "";
    QTest::newRow("percents") << "%%%" << Verdict::Malformed << "";
    QTest::newRow("http, bad port") << "HTTP://127.0.0.1:€/" << Verdict::Malformed << "";
    // A scheme is made of ASCII characters, so this cannot be one and counts as a mistyped
    // address. "user:pass@..." at the end of the table can, and is Refused.
    QTest::newRow("a word and a colon") << "さんすう:たしざん" << Verdict::Malformed << "";
    // Ports end at 65535, so unlike "localhost:8080/x" this is no host and port.
    QTest::newRow("a port past the ports") << "localhost:99999" << Verdict::Refused << "";
    QTest::newRow("colons, read as a file's path") << "::::" << Verdict::Refused << "";
    QTest::newRow("a path on the disk") << "/etc/passwd" << Verdict::Refused << "";
    // The scheme decides before validity does: a broken file address is still Refused, not
    // Malformed.
    QTest::newRow("file, no valid address") << "file://-.-<x>" << Verdict::Refused << "";
    QTest::newRow("file") << "file:///etc/passwd" << Verdict::Refused << "";
    QTest::newRow("upper-case FILE") << "FILE:///etc/passwd" << Verdict::Refused << "";
    // Blanks in front must not hide the scheme.
    QTest::newRow("blanks before file") << "   file:///etc/passwd" << Verdict::Refused << "";
    QTest::newRow("view-source") << "view-source:http://127.0.0.1/" << Verdict::Refused << "";
    QTest::newRow("chrome") << "chrome://settings" << Verdict::Refused << "";
    QTest::newRow("data") << "data:text/html,<title>Data</title>" << Verdict::Refused << "";
    QTest::newRow("javascript") << "javascript:document.title='x'" << Verdict::Refused << "";
    // about:blank is the one about: page in these tables that opens.
    QTest::newRow("about, not blank") << "about:config" << Verdict::Refused << "";
    QTest::newRow("ftp") << "ftp://127.0.0.1/" << Verdict::Refused << "";
    QTest::newRow("a host read as ftp") << "ftp.example.jp" << Verdict::Refused << "";
    QTest::newRow("mailto") << "mailto:someone@example.com" << Verdict::Refused << "";
    QTest::newRow("tel") << "tel:0120000000" << Verdict::Refused << "";
    QTest::newRow("user and password, read as a scheme") << "user:pass@127.0.0.1:8080" << Verdict::Refused << "";
    // clang-format on
}

void TestAddressPolicy::typedText()
{
    QFETCH(QString, text);
    QFETCH(Verdict, verdict);
    QFETCH(QString, opened);
    // The address is compared for each verdict, so a refused text must also leave the decision
    // without an address.
    const AddressPolicy::Decision decision = AddressPolicy::read(text);
    QCOMPARE(decision.verdict, verdict);
    QCOMPARE(decision.address.toString(), opened);
}

// The last part decides whether a host counts as numeric; if it does, the whole must be a proper
// IPv4 address.
void TestAddressPolicy::ipv4Hosts_data()
{
    // Hosts that end in a number are IPv4 addresses to Chromium, which drops those that are
    // none; a name is always a name.
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("broken");
    // clang-format off
    QTest::newRow("four numbers") << "127.0.0.1" << false;
    // The last part fills the bytes left over, so this is 127.0.0.1.
    QTest::newRow("short") << "127.1" << false;
    // 2^32 - 1, the largest value four bytes hold; the next row is one more.
    QTest::newRow("one number") << "4294967295" << false;
    QTest::newRow("one number, too large") << "4294967296" << true;
    QTest::newRow("hex and octal") << "0x7f.0.00.1" << false;
    QTest::newRow("upper-case hex") << "0X7F.1" << false;
    QTest::newRow("0x alone is 0") << "1.2.3.0x" << false;
    QTest::newRow("a trailing dot") << "1.2.3.4." << false;
    QTest::newRow("past 255") << "999.999.999.999" << true;
    // A part before the last is one byte, so it ends at 255.
    QTest::newRow("256 in front") << "256.1" << true;
    // After one byte, three are left for the last part: 2^24 is 16777216, one too many.
    QTest::newRow("the last of two, too large") << "1.16777216" << true;
    QTest::newRow("the last of two, largest") << "1.16777215" << false;
    QTest::newRow("five numbers") << "1.2.3.4.5" << true;
    // The leading 0 makes it octal, which has no digit 8.
    QTest::newRow("8 in octal") << "08.1.1.1" << true;
    QTest::newRow("an empty part") << "1..2" << true;
    // The last part is a number, so "example" would have to be one as well.
    QTest::newRow("a name, then a number") << "example.com.1" << true;
    QTest::newRow("a name, then 0x") << "a.0x" << true;
    // This is 2^64, which wraps to 0 in a 64-bit integer; a check made only after such a wrap
    // would take it for 0.0.0.0. The next row tries the same in the last of two parts.
    QTest::newRow("seventeen hex digits") << "0x10000000000000000" << true;
    QTest::newRow("seventeen hex digits, last of two") << "1.0x10000000000000000" << true;
    // With no hex digit after it, the 0x makes no number, so this is a name.
    QTest::newRow("0x, then no hex digit") << "0xg" << false;
    QTest::newRow("a name") << "example.com" << false;
    QTest::newRow("a name ending in digits") << "web2" << false;
    // Numbers in front do not matter when the last part is a name.
    QTest::newRow("a number, then a name") << "1.2.3.com" << false;
    QTest::newRow("IPv6") << "::1" << false;
    // clang-format on
}

void TestAddressPolicy::ipv4Hosts()
{
    QFETCH(QString, host);
    QFETCH(bool, broken);
    // The check is tried by itself first, then through read(), so a failure shows whether the rule
    // or its use in read() is at fault.
    QCOMPARE(AddressPolicy::isBrokenIpv4(host), broken);
    // and as the window gets it, typed as a web address
    const Verdict typed = AddressPolicy::read("http://" + host + "/").verdict;
    if (!host.contains(u':'))
        QCOMPARE(typed, broken ? Verdict::Malformed : Verdict::Open);
}

void TestAddressPolicy::givenAddresses_data()
{
    // The starting address, the toolbar's pages and clicked links come as addresses, not text.
    QTest::addColumn<QUrl>("address");
    QTest::addColumn<Verdict>("verdict");
    // clang-format off
    QTest::newRow("the homepage") << QUrl("qrc:/homepage/index.html") << Verdict::Open;
    QTest::newRow("a search page") << QUrl("https://www.google.co.jp/") << Verdict::Open;
    // An empty address is Malformed here, while empty typed text is Nothing: someone typing may
    // leave the box blank, but a given address is expected to be one.
    QTest::newRow("no address") << QUrl() << Verdict::Malformed;
    QTest::newRow("invalid") << QUrl("http://[::1") << Verdict::Malformed;
    // Three slashes leave the host empty, which a web address may not have.
    QTest::newRow("no host") << QUrl("http:///path") << Verdict::Malformed;
    QTest::newRow("broken IPv4") << QUrl("https://1.2.3.4.5/") << Verdict::Malformed;
    QTest::newRow("file") << QUrl("file:///etc/passwd") << Verdict::Refused;
    QTest::newRow("mailto") << QUrl("mailto:a@example.com") << Verdict::Refused;
    QTest::newRow("too long") << QUrl("http://example.com/" + QString(3000000, u'x')) << Verdict::TooLong;
    // clang-format on
}

void TestAddressPolicy::givenAddresses()
{
    QFETCH(QUrl, address);
    QFETCH(Verdict, verdict);
    const AddressPolicy::Decision decision = AddressPolicy::check(address);
    QCOMPARE(decision.verdict, verdict);
    // An accepted address comes back exactly as given, and any other verdict comes with an empty
    // one.
    QCOMPARE(decision.address, verdict == Verdict::Open ? address : QUrl());
}

// Two things are needed for a new window's address to open in place: a click, and an address that
// can be opened. The rows take one of them away at a time.
void TestAddressPolicy::newWindows_data()
{
    QTest::addColumn<QUrl>("requested");
    QTest::addColumn<bool>("clicked");
    QTest::addColumn<bool>("opens");
    // clang-format off
    QTest::newRow("a clicked link") << QUrl("http://127.0.0.1/title/Linked") << true << true;
    QTest::newRow("opened by a script") << QUrl("http://127.0.0.1/title/Popup") << false << false;
    // A blank window names no page yet, so there is nothing to open in place even after a click.
    QTest::newRow("a clicked blank window") << QUrl("about:blank") << true << false;
    QTest::newRow("a clicked invalid address") << QUrl("http://[::1") << true << false;
    // clang-format on
}

void TestAddressPolicy::newWindows()
{
    QFETCH(QUrl, requested);
    QFETCH(bool, clicked);
    QFETCH(bool, opens);
    QCOMPARE(AddressPolicy::opensInPlace(requested, clicked), opens);
}

// The last two rows give the same data: address and differ only in the frame, so the main-frame
// flag alone must turn the answer.
void TestAddressPolicy::pageNavigations_data()
{
    QTest::addColumn<QUrl>("address");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<bool>("allowed");
    // clang-format off
    QTest::newRow("a web page") << QUrl("https://example.com/") << true << true;
    QTest::newRow("the homepage") << QUrl("qrc:/homepage/index.html") << true << true;
    QTest::newRow("the blank page") << QUrl("about:blank") << true << true;
    QTest::newRow("file") << QUrl("file:///etc/passwd") << true << false;
    QTest::newRow("data") << QUrl("data:text/html,x") << true << false;
    QTest::newRow("a frame's data document") << QUrl("data:text/html,x") << false << true;
    // clang-format on
}

void TestAddressPolicy::pageNavigations()
{
    QFETCH(QUrl, address);
    QFETCH(bool, mainFrame);
    QFETCH(bool, allowed);
    QCOMPARE(AddressPolicy::mayNavigate(address, mainFrame), allowed);
}

void TestAddressPolicy::notices_data()
{
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("notice");
    // clang-format off
    QTest::newRow("refused") << Verdict::Refused << "このアドレスは開けません。\n開けるのは「http://」か「https://」で始まるアドレスです。";
    QTest::newRow("malformed") << Verdict::Malformed << "このアドレスは開けません。\nアドレスが正しいか、たしかめてください。";
    QTest::newRow("too long") << Verdict::TooLong << "このアドレスは長すぎて開けません。";
    // Verdicts that leave nothing to explain, Open and Nothing, have an empty notice.
    QTest::newRow("opened") << Verdict::Open << "";
    QTest::newRow("blank") << Verdict::Nothing << "";
    // clang-format on
}

void TestAddressPolicy::notices()
{
    QFETCH(Verdict, verdict);
    QFETCH(QString, notice);
    QCOMPARE(AddressPolicy::notice(verdict), notice);
}

// A main() with a QCoreApplication only, so the test runs without a display. The .moc file is
// included below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestAddressPolicy)

#include "tst_addresspolicy.moc"
