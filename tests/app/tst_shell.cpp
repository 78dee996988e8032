/*
 * Starts a shell for each test and drives it through buttons and moveTo, checking which windows
 * exist, which are visible and what they hold. The shell takes its time from a function that reads
 * m_now, so a test moves the clock by assigning to it. Screens that are left are deleted later
 * through the event loop, so tests call flushDeletes before they check that an old one is gone.
 * After a move the current screen has to be fetched again, because pointers to the former one no
 * longer hold.
 */
#include "app/shell.h"
#include "browser/homepagelauncher.h"
#include "print/sheetprinting.h"
#include "support/drillscreens.h"
#include "support/testmain.h"
#include "ui/cell.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Start-up, the moves between drill screens, the timer, the homepage and the end, driven by
// the navigation buttons.
class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startShowsTimerThenAdditionScreen();
    void moveDiscardsAndCreatesFresh();
    void timesTableStartsFreshOnEveryVisit();
    void subtractionAndBackStartFresh();
    void timerButtonShowsAndRaises();
    void additionScreenBringsHiddenTimerBack();
    void homepageButtonOpensHomepage();
    void endClosesEverything();
    void desktopCloseKeepsScreenAndTimer();
    void everyDrillScreenPrints_data();
    void everyDrillScreenPrints();

private:
    QPushButton *button(const char *name) const
    {
        // Looks in whatever screen is current at the moment of the call, so it keeps working after
        // a move.
        return m_shell->currentScreen()->controls().button(QLatin1String(name));
    }

    Shell *m_shell = nullptr;
    QTime m_now {10, 0, 0};
};

void TestShell::init()
{
    // One test object serves all the tests, so the clock is set back here in case the last one
    // moved it.
    m_now = QTime(10, 0, 0);
    // The lambda reads m_now at each call, so later assignments reach a shell that already exists.
    m_shell = new Shell([this] { return m_now; });
}

void TestShell::cleanup()
{
    delete m_shell;
    flushDeletes();
}

void TestShell::startShowsTimerThenAdditionScreen()
{
    // The spy is connected before start(), or the signal for the first screen would be missed.
    QSignalSpy shown(m_shell, &Shell::screenShown);
    m_shell->start();
    QCOMPARE(shown.count(), 1);
    QVERIFY(m_shell->timer());
    QVERIFY(m_shell->timer()->isVisible());
    DrillScreen *screen = m_shell->currentScreen();
    QCOMPARE(screen->objectName(), QStringLiteral("Form3"));
    QVERIFY(screen->isVisible());
    // Exactly the timer and one drill screen, with no stray top-level window.
    QCOMPARE(QApplication::topLevelWidgets().size(), 2);
}

void TestShell::moveDiscardsAndCreatesFresh()
{
    m_shell->start();
    DrillScreen *first = m_shell->currentScreen();
    QPointer<DrillScreen> old(first);
    // A digit, a selected cell and a grading: three kinds of state that the next screen must not
    // inherit.
    first->controls().cell(QStringLiteral("Text1(0)"))->setText(QStringLiteral("4"));
    QTest::mouseClick(first->controls().cell(QStringLiteral("Text14")), Qt::LeftButton);
    QTest::mouseClick(first->controls().button(QStringLiteral("Command1")), Qt::LeftButton);

    // The move goes to the kind of screen already shown, and even then the old one has to be
    // replaced.
    m_shell->moveTo(Screen::Form3);
    flushDeletes();
    QVERIFY(!old);
    DrillScreen *fresh = m_shell->currentScreen();
    QVERIFY(fresh->isVisible());
    QVERIFY(fresh->controls().cell(QStringLiteral("Text1(0)"))->text().isEmpty());
    QCOMPARE(fresh->controls().label(QStringLiteral("Label1"))->text(), QStringLiteral("6"));
    QVERIFY(!fresh->controls().button(QStringLiteral("Command2"))->isEnabled());
    QVERIFY(!fresh->controls().label(QStringLiteral("Label8(0)"))->isVisible());

    QCOMPARE(drillScreenCount(), 1);
}

void TestShell::timesTableStartsFreshOnEveryVisit()
{
    m_shell->start();
    m_shell->moveTo(Screen::Form6);
    DrillScreen *first = m_shell->currentScreen();
    QCOMPARE(first->objectName(), QStringLiteral("Form6"));
    QVERIFY(first->isVisible());
    QPointer<DrillScreen> old(first);
    // Command8 counts upwards: two clicks leave 2 in the first cell. On the fresh screen below one
    // click gives 1, where a counter carried over would give 3.
    QTest::mouseClick(button("Command8"), Qt::LeftButton);
    QTest::mouseClick(button("Command8"), Qt::LeftButton);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(first->controls().cell(QStringLiteral("Text1(0)"))->text(), QStringLiteral("2"));

    m_shell->moveTo(Screen::Form6);
    flushDeletes();
    QVERIFY(!old);
    DrillScreen *fresh = m_shell->currentScreen();
    QVERIFY(fresh->isVisible());
    QVERIFY(fresh->controls().cell(QStringLiteral("Text1(0)"))->text().isEmpty());
    QVERIFY(fresh->controls().label(QStringLiteral("Label3(0)"))->text().isEmpty());
    QVERIFY(!fresh->controls().button(QStringLiteral("Command2"))->isEnabled());
    QTest::mouseClick(button("Command8"), Qt::LeftButton);
    QCOMPARE(fresh->controls().cell(QStringLiteral("Text1(0)"))->text(), QStringLiteral("1"));

    QCOMPARE(drillScreenCount(), 1);
}

void TestShell::subtractionAndBackStartFresh()
{
    m_shell->start();
    // Both lambdas look up the current screen when called, so they follow the moves; a stored
    // pointer to the controls would dangle after the first one.
    const auto controls = [this] { return &m_shell->currentScreen()->controls(); };
    const auto clickOn = [&](const char *name) {
        QTest::mouseClick(controls()->widget(QLatin1String(name)), Qt::LeftButton);
    };

    // Each screen is used before it is left, so there is something to lose, and a guarded pointer
    // then shows that it was destroyed.
    QPointer<DrillScreen> addition(m_shell->currentScreen());
    clickOn("Command4");
    clickOn("Text14");
    clickOn("Command1");
    clickOn("Command6"); // ひき算に行く
    flushDeletes();
    QVERIFY(!addition);
    QCOMPARE(m_shell->currentScreen()->objectName(), QStringLiteral("Form2"));
    QVERIFY(m_shell->currentScreen()->isVisible());

    QPointer<DrillScreen> subtraction(m_shell->currentScreen());
    clickOn("Command8");
    clickOn("Text24");
    clickOn("Command1");
    clickOn("Command6"); // たし算に行く
    flushDeletes();
    QVERIFY(!subtraction);
    QCOMPARE(m_shell->currentScreen()->objectName(), QStringLiteral("Form3"));
    QVERIFY(controls()->cell(QStringLiteral("Text1(0)"))->text().isEmpty());
    QCOMPARE(controls()->label(QStringLiteral("Label1"))->text(), QStringLiteral("6"));
    QVERIFY(!controls()->button(QStringLiteral("Command2"))->isEnabled());
    QVERIFY(!controls()->label(QStringLiteral("Label8(0)"))->isVisible());

    clickOn("Command6");
    flushDeletes();
    QCOMPARE(m_shell->currentScreen()->objectName(), QStringLiteral("Form2"));
    QVERIFY(controls()->cell(QStringLiteral("Text1(0)"))->text().isEmpty());
    // The subtraction screen starts with 7 in Label1, the addition screen with 6.
    QCOMPARE(controls()->label(QStringLiteral("Label1"))->text(), QStringLiteral("7"));
    // Before any grading this label still shows its own name as text; a sum left from the earlier
    // visit would replace it.
    QCOMPARE(controls()->label(QStringLiteral("Label9(0)"))->text(), QStringLiteral("Label9"));
    QVERIFY(!controls()->button(QStringLiteral("Command2"))->isEnabled());
    QVERIFY(!controls()->label(QStringLiteral("Label8(0)"))->isVisible());

    QCOMPARE(drillScreenCount(), 1);
}

void TestShell::timerButtonShowsAndRaises()
{
    m_shell->start();
    const QString started = m_shell->timer()->controls().label(QStringLiteral("Label1"))->text();
    // Half an hour passes, yet the label must keep its first text: showing the timer again must
    // not restart it.
    m_now = QTime(10, 30, 0);
    QTest::mouseClick(button("Command16"), Qt::LeftButton);
    QVERIFY(m_shell->timer()->isVisible());
    QCOMPARE(m_shell->timer()->controls().label(QStringLiteral("Label1"))->text(), started);

    // Command1 on the timer hides it, so the second click on Command16 is tested on a hidden
    // window and the first on a visible one.
    QTest::mouseClick(
        m_shell->timer()->controls().button(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(m_shell->timer()->isHidden());
    QTest::mouseClick(button("Command16"), Qt::LeftButton);
    QVERIFY(m_shell->timer()->isVisible());
    QCOMPARE(m_shell->timer()->controls().label(QStringLiteral("Label1"))->text(), started);
}

void TestShell::additionScreenBringsHiddenTimerBack()
{
    m_shell->start();
    Form5 *timer = m_shell->timer();
    QTest::mouseClick(timer->controls().button(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(timer->isHidden());
    // The clock is moved before the timer comes back, so a timer started anew would show 11:00:00
    // instead of 10:00:00.
    m_now = QTime(11, 0, 0);
    m_shell->moveTo(Screen::Form3);
    // The same object has to return; a new timer would have lost the start time.
    QCOMPARE(m_shell->timer(), timer);
    QVERIFY(timer->isVisible());
    QCOMPARE(timer->controls().label(QStringLiteral("Label1"))->text(), QStringLiteral("10:00:00"));
}

void TestShell::homepageButtonOpensHomepage()
{
    m_shell->start();
    QSignalSpy opened(m_shell->homepageLauncher(), &HomepageLauncher::opened);
    QTest::mouseClick(button("Command9"), Qt::LeftButton);
    QTest::mouseClick(button("Command9"), Qt::LeftButton);
    // Two clicks open the page twice: a repeated click is not swallowed.
    QCOMPARE(opened.count(), 2);
    // The first index picks the emission, the second its argument.
    QCOMPARE(opened.at(0).at(0).toString(), HomepageLauncher::homepageAddress());
    // The drill screen stays exactly as it was.
    QCOMPARE(m_shell->currentScreen()->objectName(), QStringLiteral("Form3"));
}

void TestShell::endClosesEverything()
{
    m_shell->start();
    QSignalSpy ended(m_shell, &Shell::ended);
    QPointer<DrillScreen> screen(m_shell->currentScreen());
    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    flushDeletes();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!screen);
    // The shell itself outlives the end and answers null for the timer; cleanup deletes it
    // afterwards.
    QVERIFY(!m_shell->timer());
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestShell::desktopCloseKeepsScreenAndTimer()
{
    m_shell->start();
    DrillScreen *screen = m_shell->currentScreen();
    // close() returns false when the window refuses the close event. Both windows refuse, but the
    // drill screen stays visible while the timer hides and waits for Command16.
    QVERIFY(!screen->close());
    QVERIFY(screen->isVisible());
    QCOMPARE(m_shell->currentScreen(), screen);
    QVERIFY(!m_shell->timer()->close());
    QVERIFY(m_shell->timer()->isHidden());
    QTest::mouseClick(button("Command16"), Qt::LeftButton);
    QVERIFY(m_shell->timer()->isVisible());
}

void TestShell::everyDrillScreenPrints_data()
{
    // The cell column names a cell to click on each screen, so that the shortcut is tried while
    // that cell has the keyboard focus.
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<QString>("cell");
    QTest::newRow("addition") << Screen::Form3 << "Text14";
    QTest::newRow("subtraction") << Screen::Form2 << "Text24";
    QTest::newRow("multiplication") << Screen::Form1 << "Text15";
    QTest::newRow("times table") << Screen::Form6 << "Text3(4)";
}

// Each screen the shell shows answers Ctrl+P, also while the child's cell has the keyboard: with
// no problem set yet, the parent is told how to set one.
void TestShell::everyDrillScreenPrints()
{
    QFETCH(Screen, screen);
    QFETCH(QString, cell);
    QStringList told;
    SheetPrinting::Dialogs dialogs;
    dialogs.saveFileName = [](QWidget *, const QString &) { return QString(); };
    dialogs.printer = [](QWidget *, QPrinter &, PrintChoice &) { return false; };
    dialogs.tell = [&told](QWidget *, const QString &message) { told << message; };
    m_shell->setSheetDialogs(dialogs);
    m_shell->start();
    m_shell->moveTo(screen);
    flushDeletes();
    DrillScreen *shown = m_shell->currentScreen();
    shown->activateWindow();
    // Keyboard focus goes to a widget in the active window, so the focus check below would fail
    // before activation.
    QVERIFY(QTest::qWaitForWindowActive(shown));
    QTest::mouseClick(shown->controls().cell(cell), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), shown->controls().cell(cell));

    // The key goes to the window and not straight to the cell, so it takes the usual path on which
    // shortcuts are matched first.
    QTest::keyClick(shown->windowHandle(), Qt::Key_P, Qt::ControlModifier);

    QCOMPARE(told.size(), 1);
    QVERIFY(told[0].contains(QStringLiteral("お母さんのための出題ヘルプ")));
    QCOMPARE(QApplication::focusWidget(), shown->controls().cell(cell));
    // The shortcut must neither take the focus from the cell nor leave a letter in it.
    QVERIFY(shown->controls().cell(cell)->text().isEmpty());
}

DRILL_TEST_MAIN(TestShell)
#include "tst_shell.moc"
