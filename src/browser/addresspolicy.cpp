#include "browser/addresspolicy.h"

#include "browser/browseraddresses.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

const char *const refusedNotice = "このアドレスは開けません。\n"
                                  "開けるのは「http://」か「https://」で始まるアドレスです。";
const char *const malformedNotice = "このアドレスは開けません。\n"
                                    "アドレスが正しいか、たしかめてください。";
const char *const tooLongNotice = "このアドレスは長すぎて開けません。";

QString homepageScheme()
{
    return QUrl::fromUserInput(QString::fromUtf8(BrowserAddresses::homepage)).scheme();
}

const QUrl &blankPage()
{
    static const QUrl blank(QStringLiteral("about:blank"));
    return blank;
}

// A part of an IPv4 address as web addresses may write it: decimal, octal after a 0, hex after
// 0x; nothing for what is no such number. A number of more than 16 digits is still one, too
// large for any address (Chromium drops "0x" and 17 hex digits as it drops 999.999.999.999).
std::optional<quint64> ipv4Part(QStringView part)
{
    int base = 10;
    if (part.size() >= 2 && part[0] == u'0' && (part[1] == u'x' || part[1] == u'X')) {
        part = part.mid(2);
        base = 16;
    } else if (part.size() >= 2 && part[0] == u'0') {
        part = part.mid(1);
        base = 8;
    }
    // "0x" alone is 0.
    if (part.isEmpty() && base == 10)
        return std::nullopt;
    constexpr qsizetype maxDigits = 16;
    quint64 value = 0;
    for (const QChar c : part) {
        const qsizetype digit = QStringView(u"0123456789abcdef").indexOf(c.toLower());
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + quint64(digit);
    }
    return part.size() <= maxDigits ? value : std::numeric_limits<quint64>::max();
}

AddressPolicy::Decision verdict(AddressPolicy::Verdict verdict)
{
    return {verdict, {}};
}

}

namespace AddressPolicy {

bool allowedScheme(QStringView scheme)
{
    static const QString homeScheme = homepageScheme();
    return scheme.compare(u"http", Qt::CaseInsensitive) == 0
        || scheme.compare(u"https", Qt::CaseInsensitive) == 0
        || scheme.compare(homeScheme, Qt::CaseInsensitive) == 0;
}

bool allowed(const QUrl &address)
{
    return address.isValid() && (allowedScheme(address.scheme()) || address == blankPage());
}

bool isBrokenIpv4(QStringView host)
{
    if (host.contains(u':'))
        return false;
    QList<QStringView> parts = host.split(u'.');
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    const QStringView last = parts.last();
    const bool digits = !last.isEmpty()
        && std::all_of(last.begin(), last.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits && !ipv4Part(last))
        return false;
    if (parts.size() > 4)
        return true;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const std::optional<quint64> part = ipv4Part(parts[i]);
        if (!part || *part > 255)
            return true;
    }
    const std::optional<quint64> rest = ipv4Part(last);
    return !rest || *rest >= (quint64(1) << (8 * (5 - parts.size())));
}

Decision check(const QUrl &address)
{
    const bool readable = address.isValid() && !address.isEmpty();
    if (readable && !allowed(address))
        return verdict(Verdict::Refused);
    // A web address without a host Chromium would drop without a word.
    const bool web = address.scheme() == u"http" || address.scheme() == u"https";
    if (!readable || (web && (address.host().isEmpty() || isBrokenIpv4(address.host()))))
        return verdict(Verdict::Malformed);
    if (address.toEncoded().size() > maxAddressLength)
        return verdict(Verdict::TooLong);
    return {Verdict::Open, address};
}

Decision read(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return verdict(Verdict::Nothing);
    // Read as a web address, text such as "file://…" that is no valid address would become one
    // to a host named "file". A word and a colon that a port follows ("localhost:8080") is a
    // host.
    static const QRegularExpression namedScheme(
        QStringLiteral(R"(^([A-Za-z][A-Za-z0-9+.\-]*):(?!\d{1,5}(?:[/?#]|$)))"));
    const QRegularExpressionMatch scheme = namedScheme.match(text);
    if (!scheme.hasMatch())
        return check(QUrl::fromUserInput(text));
    const QUrl address(text, QUrl::TolerantMode);
    if (!allowedScheme(scheme.capturedView(1)) && !allowed(address))
        return verdict(Verdict::Refused);
    return check(address);
}

bool opensInPlace(const QUrl &requested, bool userInitiated)
{
    return userInitiated && requested.isValid() && requested != blankPage();
}

bool mayNavigate(const QUrl &address, bool isMainFrame)
{
    return !isMainFrame || allowed(address);
}

QString notice(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Refused:
        return QString::fromUtf8(refusedNotice);
    case Verdict::Malformed:
        return QString::fromUtf8(malformedNotice);
    case Verdict::TooLong:
        return QString::fromUtf8(tooLongNotice);
    case Verdict::Open:
    case Verdict::Nothing:
        break;
    }
    return {};
}

}
