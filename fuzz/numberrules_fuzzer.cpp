// libFuzzer target over the number rules. Every input is read as text (UTF-8, and once more as
// raw UTF-16 so lone surrogates and noncharacters are reached too) and, through its first eight
// bytes, as a double; any broken rule stops the run with the input saved as a finding.

#include "common/numberrules.h"

#include <QString>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// The text as C escapes, so blanks and stray code units in a report can be told apart.
std::string escaped(const QString &text)
{
    std::string shown;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\t')
            shown += "\\t";
        else if (c == u'\n')
            shown += "\\n";
        else if (c == u'\r')
            shown += "\\r";
        else if (c == u'"' || c == u'\\')
            (shown += '\\') += static_cast<char>(c);
        else if (c >= 0x20 && c < 0x7F)
            shown += static_cast<char>(c);
        else {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
            shown += code;
        }
    }
    return shown;
}

[[noreturn]] void broken(const char *rule, const QString &text, double value)
{
    std::fprintf(stderr, "\nnumber rule broken: %s\n  text: \"%s\"\n  value: %.17g\n", rule,
        escaped(text).c_str(), value);
    std::abort();
}

bool sameValue(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// The sign of zero counts here: the same reading must give the very same double.
bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// x rounded to 15 significant digits by way of the C library's printf and strtod, a road
// independent of the to_chars that NumberText takes, so the two cannot share a mistake. Nothing
// here calls setlocale, so both use the period. strtod overflows to infinity for the largest
// doubles, whose 15-digit rounding 1.79769313486232E+308 lies beyond the double range; that is
// what reading NumberText's text must give as well.
double roundedTo15Digits(double x)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", x);
    return std::strtod(buffer, nullptr);
}

void checkWritten(double x)
{
    const QString text = NumberText(x);
    if (text.isEmpty())
        broken("NumberText wrote an empty text", text, x);
    const std::optional<double> read = StrictValue(text);
    if (!read)
        broken("StrictValue refused what NumberText wrote", text, x);
    // Infinities and NaN have texts of their own that must read back as themselves.
    const double expected = std::isfinite(x) ? roundedTo15Digits(x) : x;
    if (!sameValue(*read, expected))
        broken("StrictValue(NumberText(x)) is not x rounded to 15 digits", text, x);
}

constexpr std::array<char16_t, 3> blanks = {u' ', u'\t', u'\n'};

// splitmix64, so that insertion places follow from the input bytes without stealing any of
// them from the text itself.
struct Draws
{
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
};

std::uint64_t fnv1a(const std::uint8_t *data, std::size_t size)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 0x100000001b3ULL;
    return hash;
}

// A blank before every code unit and one at the end: the densest insertion there is.
QString blankEverywhere(const QString &text)
{
    QString spread;
    spread.reserve(2 * text.size() + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        spread += QChar(blanks[static_cast<std::size_t>(i) % blanks.size()]);
        spread += text[i];
    }
    spread += QChar(blanks[static_cast<std::size_t>(text.size()) % blanks.size()]);
    return spread;
}

// Runs of one to three mixed blanks at about a quarter of the places, the ends included.
QString blankHereAndThere(const QString &text, Draws &draws)
{
    QString spread;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const std::uint64_t draw = draws.next();
        if ((draw & 3) == 0) {
            const int run = 1 + static_cast<int>((draw >> 2) % 3);
            for (int k = 0; k < run; ++k)
                spread += QChar(blanks[(draw >> (8 + 2 * k)) % blanks.size()]);
        }
        if (i < text.size())
            spread += text[i];
    }
    return spread;
}

void checkText(const QString &text, std::uint64_t seed)
{
    const double leading = LeadingValue(text);
    if (std::isnan(leading))
        broken("LeadingValue gave NaN", text, leading);

    Draws draws {seed};
    const QString everywhere = blankEverywhere(text);
    if (!sameBits(LeadingValue(everywhere), leading))
        broken("blanks changed LeadingValue", everywhere, leading);
    const QString hereAndThere = blankHereAndThere(text, draws);
    if (!sameBits(LeadingValue(hereAndThere), leading))
        broken("blanks changed LeadingValue", hereAndThere, leading);

    checkWritten(leading);
    if (const std::optional<double> strict = StrictValue(text))
        checkWritten(*strict);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const std::uint64_t seed = fnv1a(data, size);

    checkText(QString::fromUtf8(bytes, static_cast<qsizetype>(size)), seed);
    if (size >= 2) {
        QString units(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
        std::memcpy(units.data(), data, size / 2 * 2);
        checkText(units, ~seed);
    }

    if (size >= 8) {
        std::uint64_t pattern;
        std::memcpy(&pattern, data, sizeof pattern);
        checkWritten(std::bit_cast<double>(pattern));
    }
    return 0;
}
