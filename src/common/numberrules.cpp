#include "common/numberrules.h"

#include <QDateTime>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The three characters that reading a typed number drops wherever they stand. A carriage
// return is deliberately not among them: it is not a blank here, so it ends the reading like
// any other stray character (a one-line field cannot hold one anyway).
bool isDroppedBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// What may surround a whole number. A strictly read text may have come from a multi-line
// source or a paste, so the carriage return counts as a blank here as well.
bool isSurroundingBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

int digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// The value of a run of hexadecimal or octal digits as an unsigned integer, rounded once to
// the nearest double. Accumulating in a double would round at every digit and drift for long
// texts, and accumulating in an integer would overflow, so the leading 61 or more bits are
// kept exactly, every later nonzero bit is folded into a sticky bit far below the double's
// precision, and the power of two is applied at the end. Large texts become +infinity rather
// than wrapping to negative numbers.
double radixValue(std::string_view digits, int base)
{
    const int bitsPerDigit = base == 16 ? 4 : 3;
    std::uint64_t kept = 0;
    long long droppedBits = 0;
    bool sticky = false;
    for (char c : digits) {
        const int d = digitValue(c, base);
        if ((kept >> (64 - bitsPerDigit)) == 0) {
            kept = (kept << bitsPerDigit) | static_cast<std::uint64_t>(d);
        } else {
            droppedBits += bitsPerDigit;
            sticky = sticky || d != 0;
        }
    }
    if (sticky)
        kept |= 1;
    if (droppedBits > 2 * std::numeric_limits<double>::max_exponent)
        return infinity;
    return std::ldexp(static_cast<double>(kept), static_cast<int>(droppedBits));
}

// The value digits x 10^exponent, where digits has no leading zeros, correctly rounded.
// Outside the double range the result is the IEEE one: infinity above, zero below.
double decimalValue(bool negative, std::string digits, long long exponent)
{
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    double magnitude = 0;
    if (!digits.empty()) {
        // The decimal order of the value (as 0.digits x 10^order) decides the hopeless cases
        // up front, so arbitrarily long exponents never reach the conversion.
        const long long order = static_cast<long long>(digits.size()) + exponent;
        if (order > 400) {
            magnitude = infinity;
        } else if (order >= -400) {
            std::string text = std::move(digits);
            text += 'e';
            text += std::to_string(exponent);
            const auto result = std::from_chars(
                text.data(), text.data() + text.size(), magnitude, std::chars_format::general);
            if (result.ec == std::errc::result_out_of_range)
                magnitude = order > 0 ? infinity : 0.0;
        }
    }
    return negative ? -magnitude : magnitude;
}

// How far a decimal reading may go: typed input accepts D as an exponent letter and knows no
// grouping; a strict reading knows grouping commas and only the letter E.
enum class Reading { Leading, Strict };

struct DecimalScan
{
    std::size_t end = 0; // one past the last character that belongs to the number
    bool anyDigit = false;
    bool negative = false;
    std::string digits; // significant digits, leading zeros dropped
    long long exponent = 0; // value = digits x 10^exponent
};

DecimalScan scanDecimal(std::string_view text, Reading reading)
{
    DecimalScan scan;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        scan.negative = text[i] == '-';
        ++i;
    }

    bool seenPeriod = false;
    long long fractionDigits = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isDecimalDigit(c)) {
            scan.anyDigit = true;
            if (!scan.digits.empty() || c != '0')
                scan.digits += c;
            if (seenPeriod)
                ++fractionDigits;
            ++i;
        } else if (c == '.' && !seenPeriod) {
            seenPeriod = true;
            ++i;
        } else if (c == ',' && reading == Reading::Strict && !seenPeriod && i > 0
            && isDecimalDigit(text[i - 1]) && i + 1 < text.size() && isDecimalDigit(text[i + 1])) {
            ++i;
        } else {
            break;
        }
    }
    scan.end = i;

    long long explicitExponent = 0;
    if (scan.anyDigit && i < text.size()) {
        const char letter = text[i];
        const bool isExponentLetter = letter == 'E' || letter == 'e'
            || (reading == Reading::Leading && (letter == 'D' || letter == 'd'));
        if (isExponentLetter) {
            std::size_t j = i + 1;
            bool negativeExponent = false;
            if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
                negativeExponent = text[j] == '-';
                ++j;
            }
            const std::size_t firstExponentDigit = j;
            long long magnitude = 0;
            while (j < text.size() && isDecimalDigit(text[j])) {
                // Beyond a billion the value is zero or infinite anyway; the cap keeps the
                // arithmetic in range for texts of any length.
                if (magnitude < 1'000'000'000)
                    magnitude = magnitude * 10 + (text[j] - '0');
                ++j;
            }
            // A letter (and sign) with no digits after it is not part of the number.
            if (j > firstExponentDigit) {
                explicitExponent = negativeExponent ? -magnitude : magnitude;
                scan.end = j;
            }
        }
    }
    scan.exponent = explicitExponent - fractionDigits;
    return scan;
}

double scannedValue(DecimalScan scan)
{
    return decimalValue(scan.negative, std::move(scan.digits), scan.exponent);
}

// "&H" or "&O" in either case: the base it announces, or 0.
int radixPrefix(std::string_view text)
{
    if (text.size() < 2 || text[0] != '&')
        return 0;
    if (text[1] == 'H' || text[1] == 'h')
        return 16;
    if (text[1] == 'O' || text[1] == 'o')
        return 8;
    return 0;
}

QString asciiString(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

const QChar infinitySign(0x221E);

} // namespace

double LeadingValue(QStringView text)
{
    // No character outside ASCII can continue a number, so the first one ends the reading
    // and nothing after it needs to be looked at.
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()));
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (isDroppedBlank(c))
            continue;
        if (c > 0x7F)
            break;
        ascii += static_cast<char>(c);
    }

    const std::string_view view(ascii);
    if (const int base = radixPrefix(view)) {
        std::size_t end = 2;
        while (end < view.size() && digitValue(view[end], base) >= 0)
            ++end;
        return radixValue(view.substr(2, end - 2), base);
    }
    return scannedValue(scanDecimal(view, Reading::Leading));
}

std::optional<double> StrictValue(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isSurroundingBlank(text[first].unicode()))
        ++first;
    while (last > first && isSurroundingBlank(text[last - 1].unicode()))
        --last;
    const QStringView body = text.sliced(first, last - first);
    if (body.isEmpty())
        return std::nullopt;

    // The texts NumberText writes for values no digit string can stand for.
    if (body == QStringLiteral("NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    if (body.endsWith(infinitySign)) {
        const QStringView sign = body.chopped(1);
        if (sign.isEmpty() || sign == u"+")
            return infinity;
        if (sign == u"-")
            return -infinity;
    }

    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(body.size()));
    for (QChar qc : body) {
        if (qc.unicode() > 0x7F)
            return std::nullopt;
        ascii += static_cast<char>(qc.unicode());
    }

    const std::string_view view(ascii);
    if (const int base = radixPrefix(view)) {
        const std::string_view digits = view.substr(2);
        if (digits.empty())
            return std::nullopt;
        for (char c : digits) {
            if (digitValue(c, base) < 0)
                return std::nullopt;
        }
        return radixValue(digits, base);
    }

    DecimalScan scan = scanDecimal(view, Reading::Strict);
    if (!scan.anyDigit || scan.end != view.size())
        return std::nullopt;
    return scannedValue(std::move(scan));
}

QString NumberText(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NaN");
    if (std::isinf(x))
        return x < 0 ? QString(u'-') + infinitySign : QString(infinitySign);
    if (x == 0)
        return QStringLiteral("0"); // also for -0, which a child should never see

    // to_chars rounds the exact binary value to 15 significant digits and, unlike printf,
    // never consults the C locale for the decimal point. The result has the shape
    // [-]d.dddddddddddddde[+-]dd[d], carries already propagated into the exponent.
    char buffer[40];
    const auto written
        = std::to_chars(std::begin(buffer), std::end(buffer), x, std::chars_format::scientific, 14);
    const std::string_view rounded(buffer, static_cast<std::size_t>(written.ptr - buffer));

    const bool negative = rounded.front() == '-';
    const std::size_t mantissaStart = negative ? 1 : 0;
    const std::size_t exponentMark = rounded.find('e');
    std::string digits;
    for (std::size_t i = mantissaStart; i < exponentMark; ++i) {
        if (rounded[i] != '.')
            digits += rounded[i];
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string_view exponentText = rounded.substr(exponentMark + 1);
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    std::string text;
    if (negative)
        text += '-';
    const auto digitCount = static_cast<int>(digits.size());
    if (exponent >= 15 || exponent < -4) {
        text += digits.front();
        if (digitCount > 1) {
            text += '.';
            text.append(digits, 1);
        }
        text += 'E';
        text += exponent < 0 ? '-' : '+';
        const int exponentMagnitude = std::abs(exponent);
        if (exponentMagnitude < 10)
            text += '0';
        text += std::to_string(exponentMagnitude);
    } else if (exponent >= 0) {
        const int integerDigits = exponent + 1;
        if (digitCount <= integerDigits) {
            text += digits;
            text.append(static_cast<std::size_t>(integerDigits - digitCount), '0');
        } else {
            text.append(digits, 0, static_cast<std::size_t>(integerDigits));
            text += '.';
            text.append(digits, static_cast<std::size_t>(integerDigits));
        }
    } else {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
    }
    return asciiString(text);
}

namespace {

// splitmix64's output function: a bijection on 64-bit values that spreads every input bit
// over the whole result.
std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

DrillRandom &DrillRandom::instance()
{
    static DrillRandom generator;
    return generator;
}

double DrillRandom::next()
{
    m_state += 0x9e3779b97f4a7c15ULL;
    // The top 53 bits fill a double's mantissa exactly, so the result is uniform on [0, 1)
    // and never reaches 1.
    return static_cast<double>(mix(m_state) >> 11) * 0x1.0p-53;
}

void DrillRandom::reseedFromClock()
{
    // The date is included with the time of day so runs on different days differ too.
    const std::int64_t now = m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
    reseed(static_cast<std::uint64_t>(now));
}

void DrillRandom::reseed(std::uint64_t value)
{
    // Mixing into the old state rather than replacing it makes two presses within the same
    // millisecond still give different problems; as both steps are bijections, no two states
    // collapse into one.
    m_state = mix(m_state ^ mix(value));
}

void DrillRandom::setState(std::uint64_t state)
{
    m_state = state;
}

QString RandomDigitText()
{
    return RandomDigitText(DrillRandom::instance().next());
}

QString RandomDigitText(double r)
{
    // Ties go to the even integer, spelt out so the result does not depend on the
    // floating-point environment's rounding mode.
    const double scaled = r * 1000.0;
    double n = std::floor(scaled);
    const double fraction = scaled - n;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(n, 2.0) != 0.0))
        n += 1.0;
    return NumberText(n).left(1);
}
