/*
 * Checks the reading of numbers from text, the writing of numbers as text and the drawing of
 * random digits. Tables of exact cases pin down the borders; a long run over random and border
 * values then writes numbers, reads them back and compares with a reference worked out by the
 * standard library. The random digits are checked twice, once with evenly spaced input for the
 * exact shares and once with the generator's own draws. Seeds and states are fixed, so a failure
 * comes back on the next run; only the reseeding from the clock differs between runs.
 */
#include "common/numberrules.h"

#include <QRegularExpression>
#include <QTest>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <system_error>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// A plain == would fail when both are NaN, as NaN differs from itself. Zeros of either sign count
// as equal.
bool sameValue(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

QByteArray shown(double v)
{
    // 17 significant digits tell any two doubles apart, so the message can't show the same number
    // twice for values that differ.
    return QByteArray::number(v, 'g', 17);
}

QByteArray insteadOf(double actual, double expected)
{
    return shown(actual) + " instead of " + shown(expected);
}

// x rounded to 15 significant digits, reached by a different road than the code under test:
// the correctly rounded 15-digit scientific text read back by the standard library.
double roundedTo15Digits(double x)
{
    char buffer[40];
    // A precision of 14 counts the digits after the point, which makes 15 with the one before it:
    // 2.0 / 3 becomes 6.66666666666667e-01.
    const auto written
        = std::to_chars(std::begin(buffer), std::end(buffer), x, std::chars_format::scientific, 14);
    double value = 0;
    const auto read = std::from_chars(buffer, written.ptr, value);
    // from_chars leaves value as it was when the number is out of range, so without this the
    // result would be 0.
    if (read.ec == std::errc::result_out_of_range)
        return x < 0 ? -inf : inf; // just below the largest double, rounding leaves the range
    return value;
}

QString repeated(char c, int count)
{
    return QString(count, QChar::fromLatin1(c));
}

} // namespace

class NumberRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void leadingValue_data();
    void leadingValue();
    void strictValue_data();
    void strictValue();
    void numberText_data();
    void numberText();
    void numberTextRoundTripsThroughStrictValue();
    void randomDigitText_data();
    void randomDigitText();
    void randomDigitTextFollowsItsDistributionTable();
    void generatorDrawsUniformlyAndGivesOneDigit();
    void reseedingMixesIntoTheState();
};

// The reader takes the longest number at the start of the text and ignores what follows; text
// without one gives 0. It reports no error, so each row has a value to compare.
void NumberRulesTest::leadingValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("single digit") << "7" << 7.0;
    QTest::newRow("leading zero ignored") << "07" << 7.0;
    QTest::newRow("empty cell drops out of a concatenation") << QString("1") + "" + "5" << 15.0;
    QTest::newRow("trailing letter ends the number") << "3a" << 3.0;
    QTest::newRow("leading letter gives zero") << "a3" << 0.0;
    QTest::newRow("lone plus") << "+" << 0.0;
    QTest::newRow("lone minus") << "-" << 0.0;
    QTest::newRow("lone period") << "." << 0.0;
    QTest::newRow("negative") << "-5" << -5.0;
    QTest::newRow("explicit plus") << "+5" << 5.0;
    QTest::newRow("second sign ends the number") << "--5" << 0.0;
    QTest::newRow("fraction without integer digits") << ".5" << 0.5;
    QTest::newRow("negative fraction") << "-.5" << -0.5;
    QTest::newRow("second period ends the number") << "1.2.3" << 1.2;
    QTest::newRow("comma is no separator") << "1,000" << 1.0;

    QTest::newRow("E exponent") << "1E2" << 100.0;
    QTest::newRow("D exponent") << "1D2" << 100.0;
    QTest::newRow("lowercase e exponent") << "1e2" << 100.0;
    QTest::newRow("lowercase d exponent") << "1d2" << 100.0;
    QTest::newRow("negative exponent") << "1.5E-2" << 0.015;
    QTest::newRow("signed exponent") << "2d+3" << 2000.0;
    QTest::newRow("exponent letter alone adds nothing") << "1E" << 1.0;
    QTest::newRow("exponent letter and sign add nothing") << "1E+" << 1.0;
    QTest::newRow("exponent without mantissa digits") << "E5" << 0.0;
    QTest::newRow("period after exponent ends the number") << "1E2.5" << 100.0;
    QTest::newRow("exponent with many leading zeros") << "1E" + repeated('0', 500) + "2" << 100.0;

    QTest::newRow("blanks between digits removed") << " 1 2" << 12.0;
    QTest::newRow("tab and line feed removed anywhere") << "\t-\n1\t. 5\n" << -1.5;
    QTest::newRow("blanks inside exponent removed") << "1 E - 1" << 0.1;
    QTest::newRow("carriage return is not a blank") << "1\r2" << 1.0;
    QTest::newRow("ideographic space is not a blank") << QString("1") + QChar(0x3000) + "2" << 1.0;
    QTest::newRow("full-width digit is not a digit") << QString(QChar(0xFF15)) << 0.0;
    QTest::newRow("full-width digit ends the number") << QString("4") + QChar(0xFF15) << 4.0;

    QTest::newRow("hexadecimal") << "&HF" << 15.0;
    QTest::newRow("hexadecimal lowercase") << "&hff" << 255.0;
    QTest::newRow("octal lowercase prefix") << "&o17" << 15.0;
    QTest::newRow("hexadecimal without digits") << "&H" << 0.0;
    QTest::newRow("hexadecimal stops at a non-digit") << "&H1G" << 1.0;
    QTest::newRow("octal stops at 8") << "&O78" << 7.0;
    QTest::newRow("octal without digits") << "&O8" << 0.0;
    QTest::newRow("blanks inside hexadecimal prefix removed") << "& H 1 0" << 16.0;
    QTest::newRow("ampersand alone") << "&" << 0.0;
    QTest::newRow("ampersand with decimal digits") << "&17" << 0.0;
    // Read as an unsigned value: a signed 16-bit reading would give -1 here.
    QTest::newRow("four hex digits do not wrap") << "&HFFFF" << 65535.0;
    QTest::newRow("sixteen hex digits round to 2^64")
        << "&HFFFFFFFFFFFFFFFF" << std::ldexp(1.0, 64);
    // This is 2^53 + 1, halfway between the doubles 2^53 and 2^53 + 2; the one with the even last
    // bit is 2^53. In the next row 2^53 + 3 lies between + 2 and + 4, and even is + 4.
    QTest::newRow("hexadecimal tie goes to even") << "&H20000000000001" << std::ldexp(1.0, 53);
    QTest::newRow("hexadecimal tie to even upward")
        << "&H20000000000003" << std::ldexp(1.0, 53) + 4;
    // Near 2^92 doubles lie 2^40 apart, and the digit 8 here adds 2^39, exactly half. With zeros
    // below it the tie goes to even, 2^92; the last digit 1 of the next row tips it up by a full
    // 2^40. So no digit may be dropped, however far down.
    QTest::newRow("hexadecimal exact tie far out")
        << "&H100000000000008000000000" << std::ldexp(1.0, 92);
    QTest::newRow("hexadecimal digit far below the tie rounds up")
        << "&H100000000000008000000001" << std::ldexp(1.0 + 0x1.0p-52, 92);
    QTest::newRow("hundreds of hex digits") << "&H1" + repeated('0', 255) << std::ldexp(1.0, 1020);
    QTest::newRow("hexadecimal beyond the double range") << "&H" + repeated('F', 300) << inf;

    QTest::newRow("decimal tie goes to even") << "9007199254740993" << 9007199254740992.0;
    // The digits before the point are the tie of the row above; the 1 at the very end lifts the
    // value over it, so the result is the upper neighbour.
    QTest::newRow("digits past 19 break the tie")
        << "9007199254740993.0000000000000000001" << 9007199254740994.0;
    QTest::newRow("hundreds of digits") << "1" + repeated('0', 300) << 1e300;
    QTest::newRow("hundreds of fraction zeros") << "0." + repeated('0', 300) + "1" << 1e-301;
    QTest::newRow("hundred thousand digits") << repeated('9', 100000) << inf;
    QTest::newRow("beyond the double range") << "1E400" << inf;
    QTest::newRow("negative beyond the double range") << "-1E400" << -inf;
    // NumberText writes the largest double with these digits. Rounded up to 15 places they lie
    // above it, so reading gives infinity.
    QTest::newRow("just beyond the largest double") << "1.79769313486232E308" << inf;
    QTest::newRow("below the smallest double") << "1E-400" << 0.0;
    QTest::newRow("smallest subnormal")
        << "4.94065645841247E-324" << std::numeric_limits<double>::denorm_min();
    // The exponent passes what a signed 64-bit integer can hold. A mantissa of zero still makes
    // the result 0; the next row, with a mantissa of 1, goes to infinity.
    QTest::newRow("huge exponent of zero") << "0E99999999999999999999" << 0.0;
    QTest::newRow("huge exponent digits") << "1E99999999999999999999" << inf;
}

void NumberRulesTest::leadingValue()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    const double actual = LeadingValue(text);
    QVERIFY2(sameValue(actual, expected), insteadOf(actual, expected).constData());
}

// The strict reader wants the whole text to be one number. Refused rows carry 0.0 only to fill the
// column; the test does not look at it.
void NumberRulesTest::strictValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("expected");

    QTest::newRow("integer") << "12" << true << 12.0;
    QTest::newRow("negative with blanks around") << " -3 " << true << -3.0;
    QTest::newRow("tab, line feed and carriage return around") << "\t7\r\n" << true << 7.0;
    QTest::newRow("explicit plus") << "+5" << true << 5.0;
    QTest::newRow("grouped with fraction") << "1,234.5" << true << 1234.5;
    QTest::newRow("negative grouped") << "-1,000,000" << true << -1e6;
    // Commas may stand between integer digits at uneven distances, so this reads as 1234; at
    // either end, doubled or after the point they make the text invalid.
    QTest::newRow("group sizes are not checked") << "12,34" << true << 1234.0;
    QTest::newRow("fraction without integer digits") << ".5" << true << 0.5;
    QTest::newRow("period without fraction digits") << "5." << true << 5.0;
    QTest::newRow("exponent") << "1E5" << true << 1e5;
    QTest::newRow("lowercase negative exponent") << "2.5e-3" << true << 0.0025;
    QTest::newRow("grouped with exponent") << "1,000E3" << true << 1e6;
    QTest::newRow("exponent form of NumberText") << "8.1E+19" << true << 8.1e19;
    QTest::newRow("hexadecimal") << "&HFF" << true << 255.0;
    QTest::newRow("hexadecimal with blanks around") << " &hff " << true << 255.0;
    QTest::newRow("octal") << "&O17" << true << 15.0;
    QTest::newRow("overflow reads as infinity") << "1E400" << true << inf;
    QTest::newRow("negative overflow") << "-1E400" << true << -inf;
    QTest::newRow("underflow reads as zero") << "1E-400" << true << 0.0;
    // The signs and the NaN text are what NumberText writes for these values, so they can be read
    // back.
    QTest::newRow("infinity sign") << QString(QChar(0x221E)) << true << inf;
    QTest::newRow("negative infinity sign") << QString("-") + QChar(0x221E) << true << -inf;
    QTest::newRow("not a number") << "NaN" << true << std::numeric_limits<double>::quiet_NaN();

    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks only") << " \t " << false << 0.0;
    QTest::newRow("two periods") << "1.2.3" << false << 0.0;
    QTest::newRow("trailing letter") << "12a" << false << 0.0;
    QTest::newRow("leading letter") << "a12" << false << 0.0;
    QTest::newRow("lone plus") << "+" << false << 0.0;
    QTest::newRow("lone minus") << "-" << false << 0.0;
    QTest::newRow("lone period") << "." << false << 0.0;
    QTest::newRow("two signs") << "--5" << false << 0.0;
    QTest::newRow("blank inside") << "1 2" << false << 0.0;
    QTest::newRow("exponent letter without digits") << "1E" << false << 0.0;
    QTest::newRow("exponent sign without digits") << "1E+" << false << 0.0;
    QTest::newRow("D is no exponent letter here") << "1D2" << false << 0.0;
    QTest::newRow("fractional exponent") << "1E5.5" << false << 0.0;
    QTest::newRow("comma at the start") << ",5" << false << 0.0;
    QTest::newRow("comma at the end") << "5," << false << 0.0;
    QTest::newRow("comma after the sign") << "-,5" << false << 0.0;
    QTest::newRow("two commas in a row") << "1,,000" << false << 0.0;
    QTest::newRow("comma in the fraction") << "1.000,5" << false << 0.0;
    QTest::newRow("comma before the period") << "1,.5" << false << 0.0;
    QTest::newRow("hexadecimal without digits") << "&H" << false << 0.0;
    QTest::newRow("hexadecimal with a non-digit") << "&HFG" << false << 0.0;
    QTest::newRow("octal with 8") << "&O18" << false << 0.0;
    QTest::newRow("sign before hexadecimal") << "-&H1" << false << 0.0;
    QTest::newRow("blank inside hexadecimal") << "&H 1" << false << 0.0;
    QTest::newRow("full-width digit") << QString(QChar(0xFF15)) << false << 0.0;
    QTest::newRow("ideographic space around") << QChar(0x3000) + QString("5") << false << 0.0;
    QTest::newRow("C hexadecimal") << "0x10" << false << 0.0;
    QTest::newRow("spelt infinity") << "inf" << false << 0.0;
}

void NumberRulesTest::strictValue()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(double, expected);
    const std::optional<double> actual = StrictValue(text);
    QCOMPARE(actual.has_value(), accepted);
    // Only an accepted text has a value to look at; dereferencing an empty optional is undefined.
    if (accepted)
        QVERIFY2(sameValue(*actual, expected), insteadOf(*actual, expected).constData());
}

void NumberRulesTest::numberText_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");

    QTest::newRow("integer") << 12.0 << "12";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative integer") << -3.0 << "-3";
    QTest::newRow("trailing zeros of an integer kept") << 100.0 << "100";
    QTest::newRow("three-digit sum") << 198.0 << "198";
    QTest::newRow("double sum of 0.1 and 0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("half") << 0.5 << "0.5";
    QTest::newRow("negative quarter") << -0.25 << "-0.25";
    QTest::newRow("one third") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("two thirds rounds up") << 2.0 / 3 << "0.666666666666667";
    QTest::newRow("15 digits across the point") << 100.0 / 3 << "33.3333333333333";
    QTest::newRow("no digit grouping") << 1234567.5 << "1234567.5";
    QTest::newRow("largest plain power") << 1e14 << "100000000000000";
    QTest::newRow("largest plain integer") << 999999999999999.0 << "999999999999999";
    QTest::newRow("fraction rounded away below 1E+15") << 999999999999999.4 << "999999999999999";
    // To 15 digits this becomes 10^15, which has 16, so it must be written with an exponent. The
    // form has to be chosen after rounding; the row above stays at 999999999999999 and plain.
    QTest::newRow("rounding carries into exponent form") << 999999999999999.5 << "1E+15";
    QTest::newRow("exponent form from 1E+15") << 1e15 << "1E+15";
    QTest::newRow("negative exponent form") << -1e15 << "-1E+15";
    QTest::newRow("exponent form with digits") << 8.1e19 << "8.1E+19";
    QTest::newRow("exponent form rounded to 15 digits")
        << 123456789012345678.0 << "1.23456789012346E+17";
    QTest::newRow("three-digit exponent") << 1e100 << "1E+100";
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << "1.79769313486232E+308";
    QTest::newRow("smallest plain magnitude") << 0.0001 << "0.0001";
    QTest::newRow("plain fraction below 0.001") << 0.00012345 << "0.00012345";
    // The lower border works the same way: the value is below 1E-04, but its 15 digits round up to
    // it, so the plain form applies.
    QTest::newRow("just below 1E-04 rounds up to plain") << 0.00009999999999999999 << "0.0001";
    QTest::newRow("exponent form below 1E-04") << 1e-5 << "1E-05";
    QTest::newRow("negative tiny") << -1.5e-7 << "-1.5E-07";
    QTest::newRow("smallest subnormal")
        << std::numeric_limits<double>::denorm_min() << "4.94065645841247E-324";
    QTest::newRow("infinity") << inf << QString(QChar(0x221E));
    QTest::newRow("negative infinity") << -inf << QString("-") + QChar(0x221E);
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "NaN";
}

void NumberRulesTest::numberText()
{
    QFETCH(double, x);
    QFETCH(QString, expected);
    QCOMPARE(NumberText(x), expected);
}

// NumberText keeps 15 digits, so reading its text back can't give x in general; it has to give x
// rounded to 15 digits. The form, the digit count and the value are checked for about 360,000
// numbers.
void NumberRulesTest::numberTextRoundTripsThroughStrictValue()
{
    std::mt19937_64 engine(20240601);
    // Ends of the range and the two borders between plain and exponent form, 1e15 and 1e-4, with
    // the doubles just below them.
    std::vector<double> values
        = {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
            std::nextafter(std::numeric_limits<double>::max(), 0.0),
            std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(), 1e15,
            std::nextafter(1e15, 0.0), 1e-4, std::nextafter(1e-4, 0.0), -0.0};
    for (int i = 0; i < 60000; ++i) {
        // Random bits spread the values over the whole range of exponents, which evenly drawn
        // numbers would not. About one pattern in 2048 is an infinity or NaN and is left out.
        const double bits = std::bit_cast<double>(engine());
        if (std::isfinite(bits))
            values.push_back(bits);
    }
    std::uniform_int_distribution<std::int64_t> integers(-(1LL << 53), 1LL << 53);
    std::uniform_int_distribution<int> decimals(0, 17);
    std::uniform_int_distribution<int> exponents(-30, 30);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 60000; ++i) {
        const std::int64_t n = integers(engine);
        values.push_back(static_cast<double>(n));
        values.push_back(static_cast<double>(n) / std::pow(10.0, decimals(engine)));
        values.push_back(unit(engine) * std::pow(10.0, exponents(engine)));
        // Neighbours of powers of ten, where rounding changes the number of digits.
        const double power = std::pow(10.0, exponents(engine) / 2);
        values.push_back(std::nextafter(power, inf));
        values.push_back(std::nextafter(power, 0.0));
    }

    // Refuses leading zeros, a bare point and zeros at the end of a fraction: 0.5 and 100 match,
    // 05, 5. and 0.50 do not.
    static const QRegularExpression plainShape(
        QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]*[1-9])?$"));
    static const QRegularExpression exponentShape(
        QStringLiteral("^-?[1-9](\\.[0-9]*[1-9])?E[+-][0-9]{2,3}$"));
    // Sign, point, exponent, and zeros that only place the point.
    static const QRegularExpression notSignificant(QStringLiteral("^[-0.]+|E.*|0+(?=$|E)|[-.]"));
    for (double x : values) {
        const QString text = NumberText(x);
        const double reference = roundedTo15Digits(x);
        const QByteArray context = shown(x) + " written as \"" + text.toLatin1() + '"';

        const double magnitude = std::abs(reference);
        // The form follows from the rounded value, not from x: 999999999999999.5 has the reference
        // 1e15 and needs the exponent form.
        const bool plain = reference == 0 || (magnitude >= 1e-4 && magnitude < 1e15);
        QVERIFY2((plain ? plainShape : exponentShape).match(text).hasMatch(), context.constData());
        QString significant = text;
        significant.remove(notSignificant);
        QVERIFY2(significant.size() <= 15, context.constData());

        const std::optional<double> read = StrictValue(text);
        QVERIFY2(read.has_value(), context.constData());
        QVERIFY2(sameValue(*read, reference),
            QByteArray(context + " read back as " + shown(*read) + ", not " + shown(reference))
                .constData());
    }
}

// The function rounds r * 1000 to a whole number n, ties to even, and gives the first digit of n.
// So 0.0015 makes 1.5 and then 2, and 0.9985 makes 998.5, then 998 and "9".
void NumberRulesTest::randomDigitText_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("just below the first tie") << 0.0004999 << "0";
    QTest::newRow("tie at 0.5 goes to even 0") << 0.0005 << "0";
    QTest::newRow("just above the first tie") << 0.0005001 << "1";
    QTest::newRow("tie at 1.5 goes to even 2") << 0.0015 << "2";
    QTest::newRow("tie at 2.5 goes to even 2") << 0.0025 << "2";
    QTest::newRow("two-digit n") << 0.0095 << "1";
    QTest::newRow("three-digit n") << 0.123 << "1";
    QTest::newRow("half") << 0.5 << "5";
    QTest::newRow("tie at 998.5 goes to even 998") << 0.9985 << "9";
    // 999.5 goes to 1000, the only n with four digits, so the very top of the range gives "1" and
    // not "9".
    QTest::newRow("tie at 999.5 goes to even 1000") << 0.9995 << "1";
    QTest::newRow("largest draw") << std::nextafter(1.0, 0.0) << "1";
}

void NumberRulesTest::randomDigitText()
{
    QFETCH(double, r);
    QFETCH(QString, expected);
    QCOMPARE(RandomDigitText(r), expected);
}

// An evenly spaced sweep of [0, 1) gives the exact share of each digit, free of sampling noise.
void NumberRulesTest::randomDigitTextFollowsItsDistributionTable()
{
    // At this spacing a whole n covers 2000 steps; n = 0 and n = 1000 get half of that, as only
    // one side of them lies in [0, 1).
    constexpr int steps = 2'000'000;
    std::array<int, 10> counts {};
    for (int k = 0; k < steps; ++k) {
        const QString digit = RandomDigitText(static_cast<double>(k) / steps);
        QCOMPARE(digit.size(), 1);
        const int value = digit.at(0).unicode() - '0';
        QVERIFY(value >= 0 && value <= 9);
        ++counts[value];
    }
    for (int d = 0; d <= 9; ++d) {
        // Digit 1 starts 1, 10 to 19 and 100 to 199, which makes 111 of 1000, plus half a share
        // for n = 1000: 0.1115. The digits 2 to 9 have 111, and 0 comes from the half share of n =
        // 0, 1 in 2000, or 1000 steps.
        const double share = d == 0 ? 1.0 / 2000 : d == 1 ? 0.1115 : 0.111;
        // Each of the few interval ends a digit has can shift its count by one step.
        QVERIFY2(std::abs(counts[d] - share * steps) <= 4,
            qPrintable(QStringLiteral("digit %1 came %2 times").arg(d).arg(counts[d])));
    }
}

void NumberRulesTest::generatorDrawsUniformlyAndGivesOneDigit()
{
    constexpr int draws = 2'000'000;
    constexpr int buckets = 1000;
    DrillRandom generator;
    generator.setState(0x2545f4914f6cdd1dULL);
    std::array<int, 10> digitCounts {};
    std::vector<int> bucketCounts(buckets);
    for (int i = 0; i < draws; ++i) {
        const double r = generator.next();
        QVERIFY2(r >= 0.0 && r < 1.0, shown(r).constData());
        ++bucketCounts[static_cast<int>(r * buckets)];
        const QString digit = RandomDigitText(r);
        QCOMPARE(digit.size(), 1);
        ++digitCounts[digit.at(0).unicode() - '0'];
    }

    for (int d = 0; d <= 9; ++d) {
        const double p = d == 0 ? 1.0 / 2000 : d == 1 ? 0.1115 : 0.111;
        // Standard deviation of a binomial count. For digit 0 some 1000 hits are expected and sd
        // is about 32, so a count up to about 158 away passes.
        const double sd = std::sqrt(draws * p * (1 - p));
        QVERIFY2(std::abs(digitCounts[d] - draws * p) < 5 * sd,
            qPrintable(QStringLiteral("digit %1 came %2 times").arg(d).arg(digitCounts[d])));
    }

    // Chi-square over a thousand cells: 999 degrees of freedom, standard deviation about 45.
    const double expected = double(draws) / buckets;
    double chiSquare = 0;
    for (int count : bucketCounts)
        chiSquare += (count - expected) * (count - expected) / expected;
    // The band runs from 729 to 1269. The lower end matters as well: counts that are too even are
    // no more random than lopsided ones.
    QVERIFY2(chiSquare > 999 - 6 * 45 && chiSquare < 999 + 6 * 45, shown(chiSquare).constData());

    // The form without an argument draws from the program-wide generator.
    DrillRandom copy;
    // Two generators in the same state give the same draws, so the pairs match for as long as the
    // form without an argument takes one draw per call.
    copy.setState(0x9e3779b97f4a7c15ULL);
    DrillRandom::instance().setState(0x9e3779b97f4a7c15ULL);
    for (int i = 0; i < 50; ++i)
        QCOMPARE(RandomDigitText(), RandomDigitText(copy.next()));
}

void NumberRulesTest::reseedingMixesIntoTheState()
{
    constexpr std::uint64_t start = 42;
    constexpr std::uint64_t clock = 36'000'000; // ten o'clock, in milliseconds of the day
    // Starts a new generator from the same state each time, so only what prepare does to it can
    // change the eight draws.
    const auto drawsAfter = [](auto prepare) {
        DrillRandom generator;
        generator.setState(start);
        prepare(generator);
        std::array<double, 8> drawn {};
        for (double &r : drawn)
            r = generator.next();
        return drawn;
    };

    const auto untouched = drawsAfter([](DrillRandom &) {});
    // Shows that equal states repeat their draws; without that, the differences checked below
    // would prove nothing.
    QCOMPARE(drawsAfter([](DrillRandom &) {}), untouched);

    const auto once = drawsAfter([](DrillRandom &g) { g.reseed(clock); });
    // If reseed just replaced the state by the clock, the second call would change nothing and
    // twice would equal once.
    const auto twice = drawsAfter([](DrillRandom &g) {
        g.reseed(clock);
        g.reseed(clock);
    });
    const auto otherClock = drawsAfter([](DrillRandom &g) { g.reseed(clock + 1); });
    // The time is not known beforehand, so the draws can only be compared with those of a
    // generator left alone.
    const auto fromClock = drawsAfter([](DrillRandom &g) { g.reseedFromClock(); });
    QVERIFY(once != untouched);
    QVERIFY(twice != once);
    QVERIFY(otherClock != once);
    QVERIFY(fromClock != untouched);
}

QTEST_GUILESS_MAIN(NumberRulesTest)
#include "tst_numberrules.moc"
