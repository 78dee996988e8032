/*
 * Drives the drill screens through their windows with keys, clicks, input method events and the
 * clipboard, and checks where the focus goes and what the cells and buttons make of it. Tests
 * about moving between screens run a whole Shell with a fixed clock; the others build a single
 * screen with makeScreen, often through OpenScreen. Focus and key delivery depend on an active
 * window, so the helpers wait for activation before a test sends input. After each test and data
 * row, cleanup closes a leftover popup and flushes pending deletions, so that the next one starts
 * without them.
 */
#include "app/shell.h"
#include "support/drillscreens.h"
#include "support/screens.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "ui/cell.h"
#include "ui/holdbutton.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

// The drill screens as a desktop drives them: keys go to the window and from there to its
// focus widget, clicks go through the window, and an input method may be on.
class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void opensReadyForTyping_data();
    void opensReadyForTyping();
    void timerLeavesTheFocus_data();
    void timerLeavesTheFocus();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();

    void everyFieldDeclinesTheInputMethod();
    void contextMenuIsJapanese_data();
    void contextMenuIsJapanese();
    void keptSelectionIsNotPainted_data();
    void keptSelectionIsNotPainted();
    void wholeCharacters_data();
    void wholeCharacters();
    void pastedFullWidthDigitsGradeAsDesigned();
};

namespace {

// A fixed clock for the Shell, so that nothing shown depends on when the test runs.
QTime nine()
{
    return QTime(9, 0, 0);
}

QPoint centreInWindow(const QWidget *widget)
{
    return widget->mapTo(widget->window(), widget->rect().center());
}

// The event goes to the window, not to the widget, so Qt itself picks the widget under the point
// and moves the focus as for a real click. The window must have been shown, or it has no handle to
// click on.
void clickThroughWindow(const QWidget *widget, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(widget->window()->windowHandle(), button, {}, centreInWindow(widget));
}

// Opens `screen` as the program does: the start screen first, then a move.
DrillScreen *openThroughShell(Shell &shell, Screen screen)
{
    // Form3 is the start screen, so only the other screens need the move.
    shell.start();
    if (screen != Screen::Form3)
        shell.moveTo(screen);
    flushDeletes();
    DrillScreen *opened = shell.currentScreen();
    // Null means that the window never became active. Callers must check it before sending keys,
    // which would have no focus widget to reach.
    return QTest::qWaitForWindowActive(opened) ? opened : nullptr;
}

// Window and widget name joined by a slash, as in "Form3/Text6", because the same widget names
// recur on several screens. It is empty while nothing has the focus.
QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->window()->objectName() + u'/' + focus->objectName() : QString();
}

// How many of the cell's pixels are painted in the selection colour.
int highlightedPixels(QWidget *cell)
{
    // The Active group is named outright, so the colour looked for stays the same whether or not
    // the cell's window is active.
    const QColor highlight
        = QApplication::palette(cell).color(QPalette::Active, QPalette::Highlight);
    const QImage image = cell->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Only exact matches count. Pixels where the digit blends with the highlight are left out,
        // so callers test for zero or more than zero, not for an amount.
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == highlight;
    }
    return count;
}

// Owns one screen for the length of a test. open() must succeed before cell() is used, since the
// controls come with the screen that it makes.
struct OpenScreen
{
    AnyScreen screen;
    [[nodiscard]] bool open(const QByteArray &name)
    {
        screen = makeScreen(name);
        if (!screen.open())
            return false;
        screen.window->activateWindow();
        return QTest::qWaitForWindowActive(screen.window.get());
    }
    Cell *cell(const QString &name) const { return screen.controls->cell(name); }
};

} // namespace

void TestKeyboard::cleanup()
{
    // A check that fails while a context menu is open leaves the test at once, and the menu would
    // otherwise take the next test's input.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    flushDeletes();
}

void TestKeyboard::opensReadyForTyping_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<QString>("first"); // where typing goes at once: the register's cell
    QTest::addColumn<QString>("next"); // where Tab goes from there: on through the problems

    // clang-format off
    QTest::newRow("Form3") << Screen::Form3 << "Form3/Text6" << "Form3/Text1(1)";
    QTest::newRow("Form2") << Screen::Form2 << "Form2/Text7" << "Form2/Text1(1)";
    QTest::newRow("Form1") << Screen::Form1 << "Form1/Text17" << "Form1/Text18";
    QTest::newRow("Form6") << Screen::Form6 << "Form6/Text3(0)" << "Form6/Text1(1)";
    // clang-format on
}

void TestKeyboard::opensReadyForTyping()
{
    QFETCH(Screen, screen);
    QFETCH(QString, first);
    QFETCH(QString, next);

    Shell shell(&nine);
    DrillScreen *opened = openThroughShell(shell, screen);
    QVERIFY(opened);
    // Nothing has been clicked or focused by the test so far: the screen must have placed the
    // focus itself.
    QCOMPARE(focusName(), first);
    QTest::keyClick(opened->windowHandle(), '7');
    QCOMPARE(qobject_cast<Cell *>(QApplication::focusWidget())->text(), QStringLiteral("7"));

    QTest::keyClick(opened->windowHandle(), Qt::Key_Tab);
    QCOMPARE(focusName(), next);
    // Going back must undo the step forward, so the tab order is tested in both directions.
    QTest::keyClick(opened->windowHandle(), Qt::Key_Backtab);
    QCOMPARE(focusName(), first);
}

void TestKeyboard::timerLeavesTheFocus_data()
{
    QTest::addColumn<Screen>("screen");
    // The first four rows stay on their screen, and the focus stays on the clicked button. In the
    // last row the click leads to Form3, and the focus goes to that screen's first cell.
    QTest::addColumn<QString>("button"); // pressed to bring the timer back; none: a move to Form3
    QTest::addColumn<QString>("focus"); // where the keyboard is afterwards

    // clang-format off
    QTest::newRow("じかん on Form3") << Screen::Form3 << "Command16" << "Form3/Command16";
    QTest::newRow("じかん on Form2") << Screen::Form2 << "Command16" << "Form2/Command16";
    QTest::newRow("じかん on Form1") << Screen::Form1 << "Command16" << "Form1/Command16";
    QTest::newRow("じかん on Form6") << Screen::Form6 << "Command16" << "Form6/Command16";
    QTest::newRow("たし算に行く from Form2") << Screen::Form2 << "Command6" << "Form3/Text6";
    // clang-format on
}

void TestKeyboard::timerLeavesTheFocus()
{
    QFETCH(Screen, screen);
    QFETCH(QString, button);
    QFETCH(QString, focus);

    Shell shell(&nine);
    DrillScreen *opened = openThroughShell(shell, screen);
    QVERIFY(opened);
    Form5 *timer = shell.timer();
    // The timer is a window of its own, so this click goes through its handle. Its button only
    // hides it: the same object is expected to be visible again below.
    clickThroughWindow(timer->controls().widget(QStringLiteral("Command1"))); // じゃまだからけす！
    QVERIFY(!timer->isVisible());
    // With the timer gone, the drill screen must be active again without any help from the test.
    QCOMPARE(QApplication::activeWindow(), opened);

    clickThroughWindow(opened->controls().widget(button));
    // In the row that moves to Form3, `opened` is the screen that was left. It is not touched
    // after this, and the shell is asked for the current screen again.
    flushDeletes();
    QVERIFY(timer->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(timer));
    // Lets any activation caused by the timer's appearance arrive first; checked earlier, the
    // focus might look right and be taken away a moment later.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), shell.currentScreen());
    QCOMPARE(focusName(), focus);
}

void TestKeyboard::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::Key>("key");

    QTest::newRow("さいてんする on Form3, Return")
        << QByteArray("Form3") << "Command1" << Qt::Key_Return;
    QTest::newRow("リセット on Form2, keypad Enter")
        << QByteArray("Form2") << "Command14" << Qt::Key_Enter;
    QTest::newRow("2桁×1桁 on Form1, Return")
        << QByteArray("Form1") << "Command7" << Qt::Key_Return;
    QTest::newRow("出題 on Form6, keypad Enter")
        << QByteArray("Form6") << "Command8" << Qt::Key_Enter;
    QTest::newRow("じゃまだからけす！ on the timer")
        << QByteArray("Form5") << "Command1" << Qt::Key_Return;
}

// As on the desktop the screens come from, Enter presses the focused button, once however long
// it is held; Space still does too. "こたえあわせ" reveals nothing from the keyboard at all.
void TestKeyboard::enterPressesTheFocusedButton()
{
    QFETCH(QByteArray, screen);
    QFETCH(QString, button);
    QFETCH(Qt::Key, key);

    const AnyScreen s = makeScreen(screen);
    QVERIFY(s.open());
    QWindow *window = s.window->windowHandle();
    auto *pressed = s.controls->button(button);
    QSignalSpy clicks(pressed, &QPushButton::clicked);
    pressed->setFocus(Qt::TabFocusReason);
    // Keypad Enter arrives with the keypad modifier on a real keyboard, so the simulated one
    // carries it too.
    const Qt::KeyboardModifiers modifiers
        = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    // Sent at the platform level, where the auto-repeat flag can be set, and delivered
    // synchronously, so the effect can be checked on the next line.
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, QEvent::KeyPress, key, modifiers);
    // Counted before the release: the press alone does the click.
    QCOMPARE(clicks.count(), 1);
    for (int repeat = 0; repeat < 3; ++repeat) {
        // The last argument marks these presses as auto-repeat, as when the key is held down.
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, QEvent::KeyPress, key, modifiers, QString(), true);
    }
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, QEvent::KeyRelease, key, modifiers);
    // Still one, after three repeats and the release.
    QCOMPARE(clicks.count(), 1);
    // The timer's button has hidden its window, so there is nothing left to send Space to.
    if (screen == "Form5") {
        QVERIFY(!s.window->isVisible());
        return;
    }
    QTest::keyClick(window, Qt::Key_Space);
    QCOMPARE(clicks.count(), 2);

    // Enter in a cell is the cell's, and presses nothing; "こたえあわせ" shows nothing.
    s.click("Command1");
    // Both spies are created after the click above, so that one is not counted and zero is the
    // right result.
    QSignalSpy grades(s.controls->button(QStringLiteral("Command1")), &QPushButton::clicked);
    QSignalSpy held(s.controls->holdButton(QStringLiteral("Command2")), &HoldButton::held);
    // One cell and the "Command2" button get the key in turn. The cell must not pass it on to the
    // grading button, and the button must not report being held.
    for (QWidget *focus :
        {s.widget(screen == "Form6" ? "Text3(0)" : "Text2(0)"), s.widget("Command2")}) {
        focus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window, key, modifiers);
    }
    QCOMPARE(grades.count(), 0);
    QCOMPARE(held.count(), 0);
}

void TestKeyboard::everyFieldDeclinesTheInputMethod()
{
    for (const char *name : {"Form3", "Form2", "Form1", "Form6"}) {
        const AnyScreen screen = makeScreen(name);
        const QList<Cell *> cells = screen.window->findChildren<Cell *>();
        // Without this, a screen on which no cell was found would pass the loop below untested.
        QVERIFY(!cells.isEmpty());
        for (Cell *cell : cells) {
            // The question an input method asks a field before it works with it; a false answer
            // keeps it off.
            QInputMethodQueryEvent query(Qt::ImEnabled);
            QApplication::sendEvent(cell, &query);
            QVERIFY2(!query.value(Qt::ImEnabled).toBool(), qPrintable(cell->objectName()));
        }
    }
}

void TestKeyboard::contextMenuIsJapanese_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<QString>("cell");

    QTest::newRow("answer cell") << QByteArray("Form3") << "Text6";
    QTest::newRow("operand cell") << QByteArray("Form2") << "Text1(0)";
    QTest::newRow("memo field") << QByteArray("Form1") << "Text5";
    QTest::newRow("times-table field") << QByteArray("Form6") << "Text2(4)";
}

void TestKeyboard::contextMenuIsJapanese()
{
    QFETCH(QByteArray, screen);
    QFETCH(QString, cell);

    OpenScreen open;
    QVERIFY(open.open(screen));
    Cell *target = open.cell(cell);
    // Gives the cell a content that the last check can find unchanged.
    typeText(target, QStringLiteral("1"));
    clickThroughWindow(target, Qt::RightButton);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        // The part before the tab is the wording: "コピー(&C)" followed by a tab and its shortcut
        // yields just "コピー(&C)".
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);
    }
    // Qt's own Japanese words, from its translation (the shortcuts follow a tab).
    const QStringList japanese = {QStringLiteral("元に戻す(&U)"), QStringLiteral("やり直す(&R)"),
        QStringLiteral("切り取り(&T)"), QStringLiteral("コピー(&C)"),
        QStringLiteral("貼り付け(&P)"), QStringLiteral("削除"), QStringLiteral("すべてを選択")};
    // Compares whole lists, so a missing, additional or reordered entry fails as well as an
    // untranslated one.
    QCOMPARE(texts, japanese);
    QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(target->text(), QStringLiteral("1"));
}

void TestKeyboard::keptSelectionIsNotPainted_data()
{
    // "Tab" means the key; any other value is the name of a widget to click.
    QTest::addColumn<QString>("leaveBy"); // how the focus leaves the cell

    QTest::newRow("Tab") << "Tab";
    QTest::newRow("さいてんする") << "Command1";
    QTest::newRow("an operand cell") << "Text1(0)";
}

void TestKeyboard::keptSelectionIsNotPainted()
{
    QFETCH(QString, leaveBy);

    OpenScreen open;
    QVERIFY(open.open("Form3"));
    Cell *target = open.cell(QStringLiteral("Text19"));
    clickThroughWindow(target);
    typeText(target, QStringLiteral("4"));
    pressKey(target, Qt::Key_A, Qt::ControlModifier);
    // Shows that the highlight can be detected at all, which gives the later counts of zero their
    // meaning.
    QVERIFY(highlightedPixels(target) > 0);

    if (leaveBy == QLatin1String("Tab"))
        QTest::keyClick(target->window()->windowHandle(), Qt::Key_Tab);
    else
        clickThroughWindow(open.screen.widget(qPrintable(leaveBy)));
    QVERIFY(!target->hasFocus());
    // The selection must survive in the cell while none of it is painted.
    QCOMPARE(target->selectedText(), QStringLiteral("4"));
    QCOMPARE(highlightedPixels(target), 0);

    // Still there: the keypad replaces it, and the cell has the focus and its colours back.
    clickThroughWindow(open.screen.widget("Command24")); // 8
    // "8" alone shows that the kept selection was replaced; a lost selection could not have let
    // the new digit take the place of the "4".
    QCOMPARE(target->text(), QStringLiteral("8"));
    QVERIFY(target->hasFocus());

    // Selects the "8" backwards from the caret behind it, for a second round in which the focus
    // comes back without a keypad click.
    pressKey(target, Qt::Key_Home, Qt::ShiftModifier);
    QVERIFY(highlightedPixels(target) > 0);
    QTest::keyClick(target->window()->windowHandle(), Qt::Key_Tab);
    QCOMPARE(highlightedPixels(target), 0);
    // QLineEdit selects everything by itself when Tab brings the focus. With this reason it does
    // not, so the selection found next is the one that was kept.
    target->setFocus(Qt::OtherFocusReason);
    QCOMPARE(target->selectedText(), QStringLiteral("8"));
    QVERIFY(highlightedPixels(target) > 0);
}

void TestKeyboard::wholeCharacters_data()
{
    QTest::addColumn<QString>(
        "way"); // typed, committed (by an input method), pasted, set (by code)
    QTest::addColumn<QString>("before");
    // Counted in UTF-16 units: behind "3" is 1, but behind the emoji, which takes a surrogate
    // pair, is 2.
    QTest::addColumn<int>("caret"); // -1: what is in the cell is selected
    QTest::addColumn<QString>("arriving");
    QTest::addColumn<QString>("after");

    const QString smile = QStringLiteral("😀");
    // Two code points, four UTF-16 units, yet one character to the reader, so a cell must take it
    // whole or not at all.
    const QString flag = QStringLiteral("🇯🇵");
    const QString ga = QStringLiteral("か\u3099"); // が with a combining sound mark

    // clang-format off
    QTest::newRow("typed emoji") << "typed" << "" << 0 << smile << smile;
    QTest::newRow("typed emoji into a full cell") << "typed" << "3" << 1 << smile << "3";
    // A full cell refuses what arrives, wherever the caret is; only a selection makes room, as in
    // the next row.
    QTest::newRow("typed before the digit") << "typed" << "3" << 0 << "5" << "3";
    QTest::newRow("typed over the selection") << "typed" << "3" << -1 << "5" << "5";
    QTest::newRow("committed two digits") << "committed" << "" << 0 << "55" << "5";
    QTest::newRow("committed emoji and digit") << "committed" << "" << 0 << smile + "1" << smile;
    QTest::newRow("committed kana with sound mark") << "committed" << "" << 0 << ga << ga;
    QTest::newRow("committed into a full cell") << "committed" << smile << 2 << "7" << smile;
    QTest::newRow("pasted two emoji") << "pasted" << "" << 0 << smile + smile << smile;
    QTest::newRow("pasted flag") << "pasted" << "" << 0 << flag + "!" << flag;
    QTest::newRow("pasted over the selection") << "pasted" << "3" << -1 << "12" << "1";
    QTest::newRow("pasted into a full cell") << "pasted" << "3" << 1 << "4" << "3";
    QTest::newRow("set emoji and digit") << "set" << "" << 0 << smile + "2" << smile;
    // Code that sets the text replaces the old digit even with nothing selected, and "43" is cut
    // to its first character.
    QTest::newRow("set over a digit") << "set" << "3" << 1 << "43" << "4";
    QTest::newRow("set full-width digits") << "set" << "" << 0 << "１２" << "１";
    // clang-format on
}

void TestKeyboard::wholeCharacters()
{
    QFETCH(QString, way);
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, arriving);
    QFETCH(QString, after);

    OpenScreen open;
    QVERIFY(open.open("Form3"));
    Cell *target = open.cell(QStringLiteral("Text6"));
    target->setText(before);
    target->setFocus(Qt::OtherFocusReason);
    if (caret < 0)
        target->selectAll();
    else
        target->setCursorPosition(caret);

    if (way == QLatin1String("typed")) {
        typeText(target, arriving);
    } else if (way == QLatin1String("committed")) {
        QInputMethodEvent commit;
        commit.setCommitString(arriving);
        // Goes straight to the focus object, the way an input method commits. The cell must keep
        // to one character here even though it declines input methods when asked.
        QApplication::sendEvent(QGuiApplication::focusObject(), &commit);
    } else if (way == QLatin1String("pasted")) {
        QGuiApplication::clipboard()->setText(arriving);
        pressKey(target, Qt::Key_V, Qt::ControlModifier);
    } else {
        target->setText(arriving);
    }
    QCOMPARE(target->text(), after);
    // Cutting by UTF-16 units could leave half a surrogate pair, which this would catch.
    QVERIFY(QStringView(target->text()).isValidUtf16());
}

void TestKeyboard::pastedFullWidthDigitsGradeAsDesigned()
{
    OpenScreen open;
    QVERIFY(open.open("Form3"));
    // The digits make 47 + 38, whose sum is 85. The answer pasted below, ８ in the tens and ５ in
    // the units, would be right in ordinary digits.
    const char *operands[][2] = {
        {"Text1(0)", "4"},
        {"Text2(0)", "7"},
        {"Text3(0)", "3"},
        {"Text4(0)", "8"}
    };
    for (const auto &[cell, digit] : operands)
        typeText(open.cell(QLatin1String(cell)), QLatin1String(digit));
    for (const auto &[cell, digit] : {
             std::pair {"Text5", u"８"},
              std::pair {"Text6", u"５"}
    }) {
        QGuiApplication::clipboard()->setText(QString::fromUtf16(digit));
        pressKey(open.cell(QLatin1String(cell)), Qt::Key_V, Qt::ControlModifier);
    }
    // The paste has to arrive unconverted; otherwise the mark below would say nothing about how
    // full-width digits are graded.
    QCOMPARE(open.cell(QStringLiteral("Text6"))->text(), QStringLiteral("５"));
    clickThroughWindow(open.screen.widget("Command1"));
    // A full-width digit is no digit to the number rules, as the design has it.
    QCOMPARE(open.screen.controls->label(QStringLiteral("Label8(0)"))->text(), QStringLiteral("×"));
}

DRILL_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
