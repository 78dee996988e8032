/*
 * Puts three screens with the same kind of keypad through one set of tests, driving them by mouse
 * and key events as a user would. A row's number picks an entry of a table of widget names;
 * opening the row's screen stores that entry and the controls, and the small helpers then find
 * labels, cells and buttons through both. So a test has to open its screen before it uses a
 * helper. The screen is dropped after each row, so no text, focus or grading carries over to the
 * next.
 */
#include "support/labels.h"
#include "support/screens.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "ui/cell.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// What the three column screens share, by the names each gives it: the register and the cells
// the keypad writes into, "こたえあわせ" and the labels it shows, two of the mode buttons.
struct ColumnScreenFacts
{
    const char *screen;
    const char *registerLabel;
    // The cell the register names on a fresh screen.
    const char *firstCell;
    // Two answer cells that are not the first.
    const char *answerCell;
    const char *otherAnswerCell;
    // Cells the keypad must not select. The first one also serves as the click that takes the
    // focus away. The lists' arrays live as long as the table itself, since each list is
    // initialised in place there.
    std::initializer_list<const char *> operands;
    // Labels hidden until the answers are held in view; the tests compare their visible count with
    // this list's size, so it has to name the full set.
    QStringList answers;
    QStringList marks;
    const char *fullMode;
    const char *otherMode;
    // A problem typed, graded, then one of its digits changed: the answer label still shows
    // the result of the grading.
    std::initializer_list<std::pair<const char *, const char *>> typed;
    // Given a "5" after grading, so the digit in the typed list has to be a different one.
    const char *changedCell;
    const char *answerLabel;
    const char *graded;
};

// The position of an entry is its number in the data rows: keypadWritesIntoClickedCell_data writes
// 0 for Form3, 1 for Form2 and 2 for Form1 by hand, so reordering the table would send its cell
// names to the wrong screen. The typed digits and results belong together: 4 and 3 give 7 on
// Form3, 9 and 3 give 6 on Form2, 4 and 3 give 12 on Form1.
const ColumnScreenFacts screens[] = {
    {"Form3", "Label1",  "Text6", "Text15", "Text20",
     {"Text1(0)", "Text2(3)", "Text3(5)", "Text4(2)"},Labels::elements({"Label9"}, 6),
     Labels::elements({"Label8"}, 6), "Command4", "Command5",
     {{"Text2(0)", "4"}, {"Text4(0)", "3"}}, "Text4(0)",  "Label9(0)",  "7"},
    {"Form2", "Label1",  "Text7", "Text16", "Text21", {"Text1(0)", "Text4(2)", "Text5(5)"},
     Labels::elements({"Label9"}, 6), Labels::elements({"Label8"}, 6), "Command8", "Command5",
     {{"Text3(0)", "9"}, {"Text5(0)", "3"}}, "Text5(0)",  "Label9(0)",  "6"},
    {"Form1", "Label9", "Text17", "Text25", "Text26",
     {"Text1(0)", "Text2(0)", "Text3(0)", "Text4(0)", "Text1(1)", "Text2(1)", "Text3(1)",
     "Text4(1)"},
     Labels::elements({"Label1", "Label2", "Label10"}, 2),
     Labels::elements({"Label3", "Label4", "Label8"}, 2), "Command4", "Command7",
     {{"Text2(0)", "4"}, {"Text4(0)", "3"}}, "Text4(0)", "Label10(0)", "12"},
};

// The keypad's keys by the digit on them; 'C' clears.
QString key(char digit)
{
    if (digit == 'C')
        return QStringLiteral("Command27");
    // '1' to '9' sit on Command17 to Command25 and '0' follows them on Command26: '7' gives 16 +
    // 7, so Command23.
    return QStringLiteral("Command%1").arg(digit == '0' ? 26 : 16 + (digit - '0'));
}

} // namespace

// The keypad, the register of the cell clicked last and "こたえあわせ" held to show the answers,
// once for every column screen.
class TestColumnScreen : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every row, also one that ended early at a failed check.
    void cleanup();

    void keypadStartsOnFirstCell_data() { everyScreen(); }
    void keypadStartsOnFirstCell();
    void keypadWritesIntoClickedCell_data();
    void keypadWritesIntoClickedCell();
    void keypadReplacesSelection_data();
    void keypadReplacesSelection();
    void keypadIgnoresOperandClicksAndTabbing_data() { everyScreen(); }
    void keypadIgnoresOperandClicksAndTabbing();
    void modeKeepsRegisterAndLocksReveal_data() { everyScreen(); }
    void modeKeepsRegisterAndLocksReveal();

    void revealWhileHeld_data();
    void revealWhileHeld();
    void revealEndsWithEitherOfTwoButtons_data() { everyScreen(); }
    void revealEndsWithEitherOfTwoButtons();
    void revealIgnoresKeyboardAndLockedScreen_data() { everyScreen(); }
    void revealIgnoresKeyboardAndLockedScreen();
    void revealShowsLastGrading_data() { everyScreen(); }
    void revealShowsLastGrading();
    void modeFromKeyboardEndsHold_data() { everyScreen(); }
    void modeFromKeyboardEndsHold();

private:
    // Kept out of the slots, since Qt Test would run a private slot of this name as a test of its
    // own.
    void everyScreen();
    // Opens the screen of the current row; false when it never appears.
    [[nodiscard]] bool open();

    QWidget *widget(const QString &name) const { return m_screen.controls->widget(name); }
    Cell *cell(const QString &name) const { return m_screen.controls->cell(name); }
    QPushButton *button(const QString &name) const { return m_screen.controls->button(name); }
    QString registerText() const
    {
        return m_screen.controls->label(QLatin1String(m_facts->registerLabel))->text();
    }
    void click(const QString &name) const { QTest::mouseClick(widget(name), Qt::LeftButton); }
    void click(const char *name) const { click(QLatin1String(name)); }
    void type(const char *cellName, const char *text) const
    {
        cell(QLatin1String(cellName))->setText(QLatin1String(text));
    }
    QPushButton *reveal() const { return button(QStringLiteral("Command2")); }
    int answersShown() const { return Labels::visibleCount(*m_screen.controls, m_facts->answers); }
    QStringList texts(const QStringList &names) const
    {
        return Labels::texts(*m_screen.controls, names);
    }

    AnyScreen m_screen;
    const ColumnScreenFacts *m_facts = nullptr;
};

void TestColumnScreen::everyScreen()
{
    // open() reads the column by this name and as an int; a data function with columns of its own
    // has to declare it the same way.
    QTest::addColumn<int>("screen");
    for (int s = 0; s < int(std::size(screens)); ++s)
        QTest::newRow(screens[s].screen) << s;
}

bool TestColumnScreen::open()
{
    // Reads the row's value here, so the tests need no QFETCH for it. qData hands back an untyped
    // pointer, so the cast and the type id have to name the same type.
    m_facts = &screens[*static_cast<int *>(QTest::qData("screen", qMetaTypeId<int>()))];
    m_screen = makeScreen(m_facts->screen);
    // Tests the window first, so open() is not tried on a screen that was not made.
    return m_screen.window && m_screen.open();
}

void TestColumnScreen::cleanup()
{
    m_screen = {};
}

void TestColumnScreen::keypadStartsOnFirstCell()
{
    QVERIFY(open());
    const QString first = QLatin1String(m_facts->firstCell);
    // The register shows the name without its first four letters: "Text17" reads as "17".
    QCOMPARE(registerText(), first.mid(4));
    click(key('7'));
    QCOMPARE(cell(first)->text(), QStringLiteral("7"));
    QVERIFY(cell(first)->hasFocus());
}

void TestColumnScreen::keypadWritesIntoClickedCell_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("cellName");
    QTest::addColumn<QString>("afterThreeFour"); // "3" where the cell takes one digit

    // clang-format off
    QTest::newRow("Form3: hundreds of problem 0") << 0 << "Text8" << "3";
    QTest::newRow("Form3: tens of problem 1") << 0 << "Text14" << "3";
    QTest::newRow("Form3: ones of problem 5") << 0 << "Text23" << "3";
    QTest::newRow("Form2: hundreds of problem 0") << 1 << "Text9" << "3";
    QTest::newRow("Form2: tens of problem 0") << 1 << "Text6" << "3";
    QTest::newRow("Form2: tens of problem 1") << 1 << "Text15" << "3";
    QTest::newRow("Form2: hundreds of problem 5") << 1 << "Text14" << "3";
    QTest::newRow("Form2: ones of problem 5") << 1 << "Text24" << "3";
    // The two memo cells hold two digits, so "3" and "4" both stay; in the other rows the second
    // key changes nothing.
    QTest::newRow("Form1: memo 1") << 2 << "Text5" << "34";
    QTest::newRow("Form1: memo 3") << 2 << "Text7" << "34";
    QTest::newRow("Form1: problem 0, first partial product, hundreds") << 2 << "Text15" << "3";
    QTest::newRow("Form1: problem 0, product, ones") << 2 << "Text24" << "3";
    QTest::newRow("Form1: problem 1, second partial product, thousands") << 2 << "Text28" << "3";
    QTest::newRow("Form1: problem 1, product, ones") << 2 << "Text34" << "3";
    // clang-format on
}

void TestColumnScreen::keypadWritesIntoClickedCell()
{
    QFETCH(QString, cellName);
    QFETCH(QString, afterThreeFour);
    QVERIFY(open());

    click(cellName);
    QCOMPARE(registerText(), cellName.mid(4));
    click(key('C')); // on an empty cell
    QVERIFY(cell(cellName)->text().isEmpty());
    QVERIFY(cell(cellName)->hasFocus());
    click(key('3'));
    QCOMPARE(cell(cellName)->text(), QStringLiteral("3"));
    click(key('4')); // not at all into a full cell
    QCOMPARE(cell(cellName)->text(), afterThreeFour);
    click(key('C'));
    QVERIFY(cell(cellName)->text().isEmpty());
    click(key('0'));
    QCOMPARE(cell(cellName)->text(), QStringLiteral("0"));
    QVERIFY(cell(cellName)->hasFocus());

    // No other cell got anything.
    QString elsewhere;
    // The screen was fresh, so text outside the clicked cell came from the keys above. Joining the
    // texts lets one comparison cover the lot.
    for (const Cell *other : m_screen.window->findChildren<Cell *>()) {
        if (other->objectName() != cellName)
            elsewhere += other->text();
    }
    QCOMPARE(elsewhere, QString());
}

void TestColumnScreen::keypadReplacesSelection_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("clickedBetween"); // a control that takes the focus, or none

    for (int s = 0; s < int(std::size(screens)); ++s) {
        QTest::addRow("%s: straight to the key", screens[s].screen) << s << QString();
        QTest::addRow("%s: an operand cell in between", screens[s].screen)
            << s << QString::fromLatin1(*screens[s].operands.begin());
        QTest::addRow("%s: さいてんする in between", screens[s].screen) << s << "Command1";
    }
}

void TestColumnScreen::keypadReplacesSelection()
{
    QFETCH(QString, clickedBetween);
    QVERIFY(open());

    Cell *target = cell(QLatin1String(m_facts->answerCell));
    click(target->objectName());
    click(key('1'));
    // Select the digit with the mouse, as a child would drag over it.
    QTest::mouseDClick(target, Qt::LeftButton);
    QVERIFY(target->hasSelectedText());
    // Losing the focus must not lose the selection, or the next key would no longer know what to
    // replace.
    if (!clickedBetween.isEmpty()) {
        click(clickedBetween);
        QVERIFY(!target->hasFocus());
        QVERIFY(target->hasSelectedText());
    }
    // With the "1" still selected the key replaces it; adding would give "19" and refusing would
    // leave "1".
    click(key('9'));
    QCOMPARE(target->text(), QStringLiteral("9"));
    QVERIFY(target->hasFocus());
}

void TestColumnScreen::keypadIgnoresOperandClicksAndTabbing()
{
    QVERIFY(open());
    // An operand cell selects nothing, on a fresh screen either.
    click(*m_facts->operands.begin());
    click(key('5'));
    QCOMPARE(cell(QLatin1String(m_facts->firstCell))->text(), QStringLiteral("5"));

    const QString target = QLatin1String(m_facts->answerCell);
    click(target);
    for (const char *operand : m_facts->operands)
        click(operand);
    QCOMPARE(registerText(), target.mid(4));
    Cell *tabbedTo = cell(QLatin1String(m_facts->otherAnswerCell));
    // Moves the focus the way the Tab key does, without a click. Typing then goes to this cell
    // while the keypad keeps writing to the clicked one: "2" lands here and "6" in the target.
    tabbedTo->setFocus(Qt::TabFocusReason);
    typeText(tabbedTo, QStringLiteral("2"));
    click(key('6'));
    QCOMPARE(cell(target)->text(), QStringLiteral("6"));
    QCOMPARE(tabbedTo->text(), QStringLiteral("2"));
    QCOMPARE(registerText(), target.mid(4));
    for (const char *operand : m_facts->operands)
        QVERIFY2(cell(QLatin1String(operand))->text().isEmpty(), operand);
}

void TestColumnScreen::modeKeepsRegisterAndLocksReveal()
{
    QVERIFY(open());
    click(m_facts->fullMode);
    click(key('8'));
    QCOMPARE(cell(QLatin1String(m_facts->firstCell))->text(), QStringLiteral("8"));
    click("Command1");
    QVERIFY(reveal()->isEnabled());

    const QString target = QLatin1String(m_facts->answerCell);
    click(target);
    // Comes after grading and after a click on a cell: the first shows that the mode takes the
    // enabled state back, the second that the chosen cell outlives it.
    click(m_facts->otherMode);
    QVERIFY(!reveal()->isEnabled());
    QTest::mousePress(reveal(), Qt::LeftButton);
    QCOMPARE(answersShown(), 0);
    QTest::mouseRelease(reveal(), Qt::LeftButton);
    click(key('2'));
    QCOMPARE(cell(target)->text(), QStringLiteral("2"));
    QCOMPARE(registerText(), target.mid(4));
}

void TestColumnScreen::revealWhileHeld_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    for (int s = 0; s < int(std::size(screens)); ++s) {
        QTest::addRow("%s: left", screens[s].screen)
            << s << Qt::LeftButton << Qt::KeyboardModifiers();
        // The hold must not depend on the left button or on a free keyboard, so the other buttons
        // come with Shift or Control down.
        QTest::addRow("%s: right with shift", screens[s].screen)
            << s << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::addRow("%s: middle with control", screens[s].screen)
            << s << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
}

void TestColumnScreen::revealWhileHeld()
{
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QVERIFY(open());

    click(m_facts->fullMode);
    click("Command1");
    // The texts are read while the labels are hidden, to show that the press only uncovers them
    // and does not write them anew.
    const QStringList answers = texts(m_facts->answers);
    const QStringList marks = texts(m_facts->marks);
    QTest::mousePress(reveal(), mouseButton, modifiers);
    QCOMPARE(answersShown(), m_facts->answers.size());
    QCOMPARE(texts(m_facts->answers), answers);
    QTest::mouseRelease(reveal(), mouseButton, modifiers);
    QCOMPARE(answersShown(), 0);
    QCOMPARE(texts(m_facts->marks), marks);
    QCOMPARE(Labels::visibleCount(*m_screen.controls, m_facts->marks), m_facts->marks.size());
}

void TestColumnScreen::revealEndsWithEitherOfTwoButtons()
{
    QVERIFY(open());
    click("Command1");
    QTest::mousePress(reveal(), Qt::LeftButton);
    QTest::mousePress(reveal(), Qt::RightButton);
    QCOMPARE(answersShown(), m_facts->answers.size());
    // The first release ends the hold though the left button is still down; the second must not
    // bring the answers back.
    QTest::mouseRelease(reveal(), Qt::RightButton);
    QCOMPARE(answersShown(), 0);
    QTest::mouseRelease(reveal(), Qt::LeftButton);
    QCOMPARE(answersShown(), 0);
}

void TestColumnScreen::revealIgnoresKeyboardAndLockedScreen()
{
    QVERIFY(open());
    for (Qt::MouseButton mouseButton : {Qt::LeftButton, Qt::RightButton}) {
        QTest::mousePress(reveal(), mouseButton);
        QCOMPARE(answersShown(), 0);
        QTest::mouseRelease(reveal(), mouseButton);
    }

    click("Command1");
    QWindow *window = focusedWindow(reveal());
    // Space holds a focused push button down until the key is released, so the answers are checked
    // between the two events as well as after.
    QTest::keyPress(window, Qt::Key_Space);
    QCOMPARE(answersShown(), 0);
    QTest::keyRelease(window, Qt::Key_Space);
    QCOMPARE(answersShown(), 0);
}

void TestColumnScreen::revealShowsLastGrading()
{
    QVERIFY(open());
    for (const auto &[name, digit] : m_facts->typed)
        type(name, digit);
    click("Command1");
    // Grading saw 3 in this cell on each screen. With 5 a fresh result on Form3 would be 9, but
    // the label must still read 7.
    type(m_facts->changedCell, "5");
    QTest::mousePress(reveal(), Qt::LeftButton);
    QCOMPARE(m_screen.controls->label(QLatin1String(m_facts->answerLabel))->text(),
        QLatin1String(m_facts->graded));
    QTest::mouseRelease(reveal(), Qt::LeftButton);
}

// A mode button pressed from the keyboard while the mouse still holds "こたえあわせ" locks it
// again; the answers of the last problems must not stay on show over the new ones.
void TestColumnScreen::modeFromKeyboardEndsHold()
{
    QVERIFY(open());
    click("Command1");
    QTest::mousePress(reveal(), Qt::LeftButton);
    QCOMPARE(answersShown(), m_facts->answers.size());

    QPushButton *mode = button(QLatin1String(m_facts->otherMode));
    pressKey(mode, Qt::Key_Space);
    QVERIFY(!reveal()->isEnabled());
    // Checked while the mouse button is still down, so it is the mode and not the release that
    // hides the answers.
    QCOMPARE(answersShown(), 0);
    // The late release reaches a button already locked and must change nothing.
    QTest::mouseRelease(reveal(), Qt::LeftButton);
    QCOMPARE(answersShown(), 0);
}

DRILL_TEST_MAIN(TestColumnScreen)
#include "tst_columnscreen.moc"
