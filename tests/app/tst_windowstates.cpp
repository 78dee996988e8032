/*
 * Puts window states and geometries on the shell's windows as a window manager would, then waits
 * for the windows to undo them. Drill screens must return to their normal state, size and centred
 * place; a minimised timer hides instead, until its button is clicked. The corrections come
 * through the event loop, so most outcomes are polled with the QTRY macros. init starts a shell
 * whose clock stands at 10:00:00, and cleanup deletes it together with the screens still waiting
 * for deletion.
 */
#include "app/shell.h"
#include "support/drillscreens.h"
#include "support/testmain.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

// What the desktop's own means do to the drill screens and the timer: a window manager that
// offers minimise, maximise or full screen although the windows ask for none, sends the new
// state as these tests do.
class TestWindowStates : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drillScreenStaysAsDesigned_data();
    void drillScreenStaysAsDesigned();
    void screenLeftWhileMinimisedStaysGone();
    void timerMinimisedHidesUntilItsButton();
    void timerMaximisedStaysAsDesigned();
    void stretchedUnannouncedTakesItsSizeBack_data();
    void stretchedUnannouncedTakesItsSizeBack();

private:
    static QPoint centreOffset(const QWidget *window)
    {
        // The distance between the middle of the window with its frame and the middle of the
        // usable screen area; the tests accept two pixels of it for rounding.
        return window->frameGeometry().center() - window->screen()->availableGeometry().center();
    }

    Shell *m_shell = nullptr;
};

void TestWindowStates::init()
{
    m_shell = new Shell([] { return QTime(10, 0, 0); });
    m_shell->start();
}

void TestWindowStates::cleanup()
{
    delete m_shell;
    flushDeletes();
}

void TestWindowStates::drillScreenStaysAsDesigned_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<Qt::WindowState>("state");
    const std::pair<const char *, Screen> screens[] = {
        {"Form3", Screen::Form3},
        {"Form2", Screen::Form2},
        {"Form1", Screen::Form1},
        {"Form6", Screen::Form6}
    };
    const std::pair<const char *, Qt::WindowState> states[] = {
        {  "minimised",  Qt::WindowMinimized},
        {  "maximised",  Qt::WindowMaximized},
        {"full screen", Qt::WindowFullScreen}
    };
    // Four screens times three states give twelve rows, with names such as "Form3 minimised".
    for (const auto &[screenName, screen] : screens)
        for (const auto &[stateName, state] : states)
            QTest::addRow("%s %s", screenName, stateName) << screen << state;
}

void TestWindowStates::drillScreenStaysAsDesigned()
{
    QFETCH(Screen, screen);
    QFETCH(Qt::WindowState, state);
    m_shell->moveTo(screen);
    flushDeletes();
    DrillScreen *drill = m_shell->currentScreen();
    QVERIFY(QTest::qWaitForWindowExposed(drill));
    // The size is taken before the state changes, as the measure for the comparison afterwards.
    const QSize size = drill->size();
    QVERIFY2(centreOffset(drill).manhattanLength() <= 2, "the screen opens off centre");

    drill->setWindowState(state);
    // Being active is also a bit in windowState, so it is masked out; only minimised, maximised
    // and full screen count here.
    QTRY_COMPARE(drill->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
    QVERIFY(drill->isVisible());
    QCOMPARE(m_shell->currentScreen(), drill);
    QCOMPARE(drill->size(), size);
    QVERIFY2(centreOffset(drill).manhattanLength() <= 2, "the screen is no longer centred");
    QTRY_COMPARE(QApplication::activeWindow(), drill);
}

void TestWindowStates::screenLeftWhileMinimisedStaysGone()
{
    // The window manager's news and the child's click on "ひき算に行く" wait in the same queue.
    QPointer<DrillScreen> left(m_shell->currentScreen());
    left->setWindowState(Qt::WindowMinimized);
    QTest::mouseClick(left->controls().button(QStringLiteral("Command6")), Qt::LeftButton);
    // Delivers just the queued calls and leaves deferred deletions waiting. The old screen
    // therefore still exists, and the test can see that the late news of its minimising does not
    // bring it back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QVERIFY(left);
    QVERIFY(left->isHidden());
    QCOMPARE(m_shell->currentScreen()->objectName(), QStringLiteral("Form2"));
    QVERIFY(m_shell->currentScreen()->isVisible());
}

void TestWindowStates::timerMinimisedHidesUntilItsButton()
{
    Form5 *timer = m_shell->timer();
    // The label text is kept to show later that hiding and showing did not restart the timer.
    const QString started = timer->controls().label(QStringLiteral("Label1"))->text();
    timer->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(timer->isHidden());
    QVERIFY(m_shell->currentScreen()->isVisible());

    QTest::mouseClick(
        m_shell->currentScreen()->controls().button(QStringLiteral("Command16")), Qt::LeftButton);
    QVERIFY(timer->isVisible());
    // A window can be visible and minimised at once, so both are checked.
    QVERIFY(!timer->isMinimized());
    QCOMPARE(timer->controls().label(QStringLiteral("Label1"))->text(), started);
}

void TestWindowStates::timerMaximisedStaysAsDesigned()
{
    Form5 *timer = m_shell->timer();
    QVERIFY(QTest::qWaitForWindowExposed(timer));
    // The timer is not centred, so its whole frame, position included, is compared.
    const QRect frame = timer->frameGeometry();
    timer->setWindowState(Qt::WindowMaximized);
    QTRY_COMPARE(timer->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
    QVERIFY(timer->isVisible());
    QCOMPARE(timer->frameGeometry(), frame);
}

// Weston's window manager maximises an X11 window whatever its size hints say and announces no
// state: only the new geometry arrives.
static void stretchTo(QWidget *window, const QRect &geometry)
{
    // Synchronous delivery handles the change before the call returns, so the caller can see the
    // stretched size before the window corrects it.
    QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
        window->windowHandle(), geometry);
}

void TestWindowStates::stretchedUnannouncedTakesItsSizeBack_data()
{
    QTest::addColumn<bool>("timer");
    QTest::addColumn<bool>("movedFirst");
    QTest::newRow("drill screen") << false << false;
    QTest::newRow("timer") << true << false;
    // Where a parent has dragged it, it goes back there.
    QTest::newRow("drill screen moved by hand") << false << true;
}

void TestWindowStates::stretchedUnannouncedTakesItsSizeBack()
{
    QFETCH(bool, timer);
    QFETCH(bool, movedFirst);
    // The cast gives both branches a common type, which the conditional operator needs for two
    // different window classes.
    QWidget *window = timer ? static_cast<QWidget *>(m_shell->timer()) : m_shell->currentScreen();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Position changes but size does not, so this counts as a move by hand. The frame is read
    // after it, which makes the new place the one to return to.
    if (movedFirst)
        stretchTo(window, QRect(QPoint(40, 30), window->size()));
    const QRect frame = window->frameGeometry();
    stretchTo(window, window->screen()->availableGeometry());
    // Proves that the stretch arrived; otherwise the next check would pass at once on a window
    // that had not changed.
    QCOMPARE_NE(window->size(), frame.size());
    QTRY_COMPARE(window->frameGeometry(), frame);
    QCOMPARE(window->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
}

DRILL_TEST_MAIN(TestWindowStates)
#include "tst_windowstates.moc"
