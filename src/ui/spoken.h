#pragma once

#include <QStringView>

class QWidget;

// What grading writes into a mark label: a row right, a row wrong.
namespace Marks {
inline constexpr QStringView right = u"○";
inline constexpr QStringView wrong = u"×";
} // namespace Marks

// What assistive technology says for a control whose caption alone would not tell a child who
// cannot see the screen what it is. `words` and `description` may hold "%1", the number
// (from 1) of the problem or row the control belongs to. Both are string literals of the
// control tables: applySpoken() keeps what it made of them by their address.
struct Spoken
{
    enum Reading {
        Caption, // the caption, as Qt reads any control
        Name, // `words` in place of the caption: cells have none, signs and "C" too little
        Labelled, // `words`, then what the label shows now: a time, a correct answer
        Mark, // `words`, then "せいかい" or "まちがい" for the mark shown; nothing while empty
        Silent, // never announced: a label that only holds state, a drawn line
    };

    Reading reading = Caption;
    const char *words = "";
    const char *description = "";

    static constexpr Spoken name(const char *words, const char *description = "")
    {
        return {Name, words, description};
    }
    static constexpr Spoken labelled(const char *words) { return {Labelled, words}; }
    // `where` names the problem or row the mark is for, so a child who reviews the screen
    // finds each mark by it.
    static constexpr Spoken mark(const char *where) { return {Mark, where}; }
    static constexpr Spoken silent() { return {Silent}; }
};

// Gives a control its reading; `unit` fills "%1". The readings that follow a label's text are
// worked out only when a client asks. A label must get its reading before its first text.
// Marks and answer labels tell every client when they show or hide.
void applySpoken(QWidget *widget, const Spoken &spoken, int unit = 0);

// Lets Qt find the readings applySpoken() leaves for a client to ask, and keeps the cells'
// news to what a client can use (siftCellNews). Every window calls it; Qt keeps one copy of a
// factory however often it is installed.
void installSpokenReadings();
