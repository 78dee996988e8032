#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// The rules by which every screen reads texts as numbers and writes numbers as texts.
// They never depend on the machine's locale: the decimal separator is always the period and
// digit grouping (where accepted) the comma, as in the Japanese setting.

// The value of the longest leading part of the text that forms a number, after every space,
// tab and line feed has been removed; 0 when no digit can be read. Never fails.
double LeadingValue(QStringView text);

// The value of a text that as a whole is a number; nothing for the empty text, blanks only,
// or any other text. Accepts every text that NumberText writes.
std::optional<double> StrictValue(QStringView text);

// x rounded to 15 significant digits, in plain decimal below 1E+15 and in exponent form
// ("1E+15", "8.1E+19") from there on.
QString NumberText(double x);

// One program-wide generator of values uniform on [0, 1).
class DrillRandom
{
public:
    static DrillRandom &instance();

    double next();
    // Mixes the time of day into the state, so presses and runs differ.
    void reseedFromClock();
    // Mixes the given value into the state, exactly as reseedFromClock does with the clock.
    void reseed(std::uint64_t value);
    // Puts the generator into a fixed state, for reproducible draws.
    void setState(std::uint64_t state);

    // Milliseconds since the epoch, as reseedFromClock reads them. A fixed clock together with
    // setState makes a whole press of a mode button reproducible; nullptr restores the real one.
    using Clock = std::int64_t (*)();
    void setClock(Clock clock) { m_clock = clock; }

private:
    std::uint64_t m_state = 0x853c49e6748fea9bULL;
    Clock m_clock = nullptr;
};

// The leading digit of round-half-even(r * 1000) for one draw r of the program's generator:
// "1" to "9" almost uniformly, "0" about once in 2000 draws.
QString RandomDigitText();
// The same rule for a given draw r (0 <= r < 1); RandomDigitText() is this of the next draw.
QString RandomDigitText(double r);
