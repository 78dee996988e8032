// libFuzzer target over the browser's address rules. Every input is read as text typed into the
// address box (UTF-8, and once more as raw UTF-16 so lone surrogates are reached too); any
// broken rule stops the run with the input saved as a finding.

#include "browser/addresspolicy.h"

#include <QString>

#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void broken(const char *rule, const QString &text)
{
    std::fprintf(stderr, "\naddress rule broken: %s\n  text: \"%s\"\n", rule,
        text.toUtf8().toPercentEncoding(" :/.?#[]@!$&'()*+,;=~").constData());
    std::abort();
}

bool sameDecision(const AddressPolicy::Decision &a, const AddressPolicy::Decision &b)
{
    return a.verdict == b.verdict && a.address == b.address;
}

// What the window loads must be what the rules would open again, and nothing Chromium drops.
void checkOpened(const AddressPolicy::Decision &decision, const QString &text)
{
    const QUrl &address = decision.address;
    if (!address.isValid() || address.isEmpty())
        broken("an invalid or empty address is opened", text);
    if (!AddressPolicy::allowed(address))
        broken("an address of a refused scheme is opened", text);
    if (address.toEncoded().size() > AddressPolicy::maxAddressLength)
        broken("an address past the length limit is opened", text);
    const QString scheme = address.scheme();
    if (scheme == u"http" || scheme == u"https") {
        if (address.host().isEmpty())
            broken("a web address without a host is opened", text);
        if (AddressPolicy::isBrokenIpv4(address.host()))
            broken("a web address to a broken IPv4 host is opened", text);
    }
    if (!sameDecision(AddressPolicy::check(address), decision))
        broken("what read() opens, check() does not open as it is", text);
}

void checkTyped(const QString &text)
{
    const AddressPolicy::Decision decision = AddressPolicy::read(text);
    if ((decision.verdict == AddressPolicy::Verdict::Nothing) != text.trimmed().isEmpty())
        broken("blank text and nothing done are not the same", text);
    // Blanks at either end, as a child's typing leaves them, change nothing.
    const QString padded = QStringLiteral("\t") + text + QStringLiteral("  ");
    if (!sameDecision(AddressPolicy::read(padded), decision))
        broken("blanks around the text changed the decision", text);
    if (decision.verdict == AddressPolicy::Verdict::Open) {
        checkOpened(decision, text);
    } else {
        if (!decision.address.isEmpty())
            broken("a decision other than Open carries an address", text);
        if ((decision.verdict != AddressPolicy::Verdict::Nothing)
            == AddressPolicy::notice(decision.verdict).isEmpty())
            broken("a refusal without a notice, or a notice for blank text", text);
    }
    // A refused scheme the child names is refused, unless the text is that word as a host and
    // a port ("file:80").
    const QString trimmed = text.trimmed();
    for (const char *scheme : {"file", "data", "javascript", "mailto", "view-source"}) {
        const QString named = QLatin1String(scheme) + u':';
        if (trimmed.startsWith(named, Qt::CaseInsensitive)
            && decision.verdict == AddressPolicy::Verdict::Open
            && decision.address.host().compare(QLatin1String(scheme), Qt::CaseInsensitive) != 0)
            broken("a named scheme that is refused was opened", text);
    }
}

// The host as Chromium reads it: a name unless its last label is a number (decimal digits,
// or 0x and hex digits); then it must be an IPv4 address as inet_aton(3) reads one. Only
// hosts whose every part inet_aton reads without overflow are compared, and none with a bare
// "0x" part, which inet_aton refuses and the web reads as 0.
void checkIpv4(const std::string &host)
{
    if (host.empty() || host.size() > 64
        || host.find_first_not_of("0123456789abcdefABCDEFxX.") != std::string::npos)
        return;
    std::string stripped = host;
    if (stripped.size() > 1 && stripped.back() == '.')
        stripped.pop_back();
    std::size_t start = 0;
    std::string last;
    while (true) {
        const std::size_t end = stripped.find('.', start);
        const std::string part = stripped.substr(start, end - start);
        if (part.size() > 10 || part == "0x" || part == "0X")
            return;
        if (end == std::string::npos) {
            last = part;
            break;
        }
        start = end + 1;
    }
    const bool digits = !last.empty() && last.find_first_not_of("0123456789") == std::string::npos;
    const bool hex = last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X')
        && last.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
    const bool endsInNumber = digits || hex;
    in_addr parsed;
    const bool expected = endsInNumber && inet_aton(stripped.c_str(), &parsed) == 0;
    if (AddressPolicy::isBrokenIpv4(QString::fromStdString(host)) != expected)
        broken(expected ? "a broken IPv4 host is taken for a name or an address"
                        : "a good host is taken for a broken IPv4 address",
            QString::fromStdString(host));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    checkTyped(QString::fromUtf8(bytes, static_cast<qsizetype>(size)));
    if (size >= 2) {
        QString units(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
        std::memcpy(units.data(), data, size / 2 * 2);
        checkTyped(units);
    }
    checkIpv4(std::string(bytes, size));
    return 0;
}
