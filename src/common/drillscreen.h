#pragma once

#include "ui/controltable.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <span>

class Cell;
class QLabel;

class HoldButton;

// The four drill screens; exactly one of them is open at a time.
enum class Screen { Form3, Form2, Form1, Form6 };

// What a navigation button of a drill screen asks of the shell.
struct Navigation
{
    enum Action { Move, ShowTimer, OpenHomepage, End };

    const char *button;
    Action action;
    Screen target = Screen::Form3;
};

// The controls every drill screen has under the same names.
namespace DrillControls {
inline constexpr char title[] = "Label5";
inline constexpr char grade[] = "Command1";
inline constexpr char reveal[] = "Command2";
} // namespace DrillControls

// A drill screen: a window without a control box, built from its control tables, whose
// navigation buttons report to the shell. It keeps all its state in its controls, so the shell
// discards it on every move and creates the next screen afresh.
//
// Every screen opens with the keyboard focus in the cell where the child types first, and Tab
// walks the problems in order, each problem's cells as they are read, then the other controls:
// the tab order is the order of building, and every screen builds its problems in order.
class DrillScreen : public QWidget
{
    Q_OBJECT
public:
    // One graded row as grading works it out from the cells as they are now: the correct
    // value, the answer label it is written into, the mark label, and the answer cells read
    // together, most significant first.
    struct Graded
    {
        double value;
        QLabel *answer;
        QLabel *mark;
        QList<Cell *> cells;
    };
    // A row's mark label after grading, and whether the row was right.
    struct Marked
    {
        QLabel *mark;
        bool right;
    };

    const Controls &controls() const { return m_controls; }
    // What the title label shows, 「ぴよまるの…」.
    QString title() const;
    virtual Screen screen() const = 0;
    // What grading works out from the cells as they are now, row by row, without writing
    // anything; a printed answer page shows exactly these values.
    virtual QList<Graded> gradedRows() const = 0;
    // Each problem's operands, the upper first, each the texts of its cells joined as grading
    // joins them; every problem has as many graded rows as the others.
    virtual QList<QStringList> operandTexts() const = 0;
    // The mode button pressed last ("Command4"), or nothing before the first press.
    QString lastMode() const { return m_lastMode; }
    // A new screen of the same kind, never shown, on which problems can be set without touching
    // this one.
    virtual std::unique_ptr<DrillScreen> makeAnother() const = 0;

signals:
    void moveRequested(Screen target);
    void timerRequested();
    void homepageRequested();
    void endRequested();

protected:
    DrillScreen(const WindowSpec &window, QWidget *parent = nullptr);

    // Connects what every drill screen has, once its tables are built: the navigation buttons,
    // and "こたえあわせ", which shows `answers` while a mouse button holds it down, or for a
    // while after its accessible press action, and has a screen reader read them.
    void connectShared(std::span<const Navigation> moves, const QList<QWidget *> &answers);
    // Ends a grading: marks each row "○" or "×", enables "こたえあわせ", and has a screen reader
    // say how it went: how many rows are right ("6もんちゅう 5もん せいかい", counted in
    // `counter`), then each wrong mark.
    void finishGrading(const QList<Marked> &marks, const char *counter);
    // Has a screen reader say, once, that the problems, answers and marks are gone (a reset),
    // or that new problems are set, of the times table `table` when given.
    void tellCleared();
    void tellNewProblems(const QString &table = {});
    void setRevealEnabled(bool enabled);
    void setLastMode(const char *button) { m_lastMode = QLatin1String(button); }
    // The desktop's own ways of closing a window (a shortcut, a window menu) must not take the
    // child's one drill screen away: screens are left through their navigation buttons only.
    void closeEvent(QCloseEvent *event) override;
    // Nor may minimising it: a minimised drill screen comes straight back.
    void changeEvent(QEvent *event) override;

    Controls m_controls;

private:
    QLabel *m_title = nullptr;
    HoldButton *m_reveal = nullptr;
    QString m_lastMode;
};
