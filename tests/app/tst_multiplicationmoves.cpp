/*
 * Walks from the addition screen to the multiplication screen and back by clicking their buttons,
 * and checks that the screen left behind is destroyed and the next one carries no traces. A second
 * test hides and recalls the timer from the multiplication screen and then ends the program. Each
 * click looks up the current screen anew and flushes pending deletions, so the checks after it see
 * the finished move.
 */
#include "app/shell.h"
#include "support/drillscreens.h"
#include "support/testmain.h"
#include "ui/cell.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The moves between the addition and the multiplication screen, driven by their navigation
// buttons: every visit starts fresh.
class TestMultiplicationMoves : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void additionToMultiplicationAndBack();
    void timerAndEndFromMultiplication();

private:
    DrillScreen *screen() const { return m_shell->currentScreen(); }
    void click(const char *name)
    {
        // The lookup is by general widget name, so the same helper clicks buttons and cells.
        QTest::mouseClick(screen()->controls().widget(QLatin1String(name)), Qt::LeftButton);
        flushDeletes();
    }

    Shell *m_shell = nullptr;
};

void TestMultiplicationMoves::init()
{
    // A clock that stands still at 10:00:00 keeps the shell independent of the real time.
    m_shell = new Shell([] { return QTime(10, 0, 0); });
    m_shell->start();
}

void TestMultiplicationMoves::cleanup()
{
    delete m_shell;
    flushDeletes();
}

void TestMultiplicationMoves::additionToMultiplicationAndBack()
{
    // A QPointer turns null when its object is destroyed, which is how the test sees that the old
    // screen is gone and not just hidden.
    QPointer<DrillScreen> addition(screen());
    click("Command13"); // かけ算に行く
    QVERIFY(!addition);
    QCOMPARE(screen()->objectName(), QStringLiteral("Form1"));
    QVERIFY(screen()->isVisible());
    QCOMPARE(drillScreenCount(), 1);

    // Leave traces everywhere: a memo, a selected cell, a grading.
    screen()->controls().cell(QStringLiteral("Text5"))->setText(QStringLiteral("12"));
    screen()->controls().cell(QStringLiteral("Text1(0)"))->setText(QStringLiteral("4"));
    click("Text30");
    click("Command1");
    // Confirms that the grading left its trace; the check for a disabled Command2 on the later
    // visit depends on it.
    QVERIFY(screen()->controls().button(QStringLiteral("Command2"))->isEnabled());

    click("Command13"); // たし算に行く
    QCOMPARE(screen()->objectName(), QStringLiteral("Form3"));
    QCOMPARE(screen()->controls().label(QStringLiteral("Label1"))->text(), QStringLiteral("6"));
    QVERIFY(screen()->controls().cell(QStringLiteral("Text1(0)"))->text().isEmpty());
    QCOMPARE(drillScreenCount(), 1);

    click("Command13"); // かけ算に行く
    // This reference belongs to the screen shown now and must not be used after another move.
    const Controls &fresh = screen()->controls();
    QCOMPARE(screen()->objectName(), QStringLiteral("Form1"));
    QVERIFY(fresh.cell(QStringLiteral("Text5"))->text().isEmpty());
    QVERIFY(fresh.cell(QStringLiteral("Text1(0)"))->text().isEmpty());
    QCOMPARE(fresh.label(QStringLiteral("Label9"))->text(), QStringLiteral("17"));
    QVERIFY(!fresh.button(QStringLiteral("Command2"))->isEnabled());
    QVERIFY(!fresh.label(QStringLiteral("Label8(0)"))->isVisible());
    QVERIFY(!fresh.label(QStringLiteral("Label10(1)"))->isVisible());
    QCOMPARE(drillScreenCount(), 1);
}

void TestMultiplicationMoves::timerAndEndFromMultiplication()
{
    click("Command13");
    // The timer is a window of its own, so click(), which searches the drill screen, cannot reach
    // its button.
    QTest::mouseClick(
        m_shell->timer()->controls().button(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(m_shell->timer()->isHidden());
    click("Command16"); // じかん
    QVERIFY(m_shell->timer()->isVisible());
    QCOMPARE(screen()->objectName(), QStringLiteral("Form1"));

    QSignalSpy ended(m_shell, &Shell::ended);
    click("Command3"); // 終わる
    QCOMPARE(ended.count(), 1);
    // click() has already flushed the deletions, so a window still listed here would be one that
    // the shell failed to close.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

DRILL_TEST_MAIN(TestMultiplicationMoves)
#include "tst_multiplicationmoves.moc"
