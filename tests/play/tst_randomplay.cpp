#include "app/shell.h"
#include "common/numberrules.h"
#include "play/helpers/inputengine.h"
#include "play/helpers/play.h"
#include "support/testmain.h"
#include "ui/cell.h"
#include "ui/holdbutton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <map>

// A restless child at the program (helpers/inputengine.h): thousands of random events, and
// after every single one the program must still show exactly one drill screen and have its
// timer; at the end it must still grade. When the child ends the program, it is started
// again, as a parent would.
//
// Three fixed games run every time. PLAY_SEED and PLAY_EVENTS play one other game instead, for
// exploring; PLAY_TRACE=1 logs every event. A failure names its seed and its last events.
class TestRandomPlay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void restlessChild_data();
    void restlessChild();
    void doubleClickOnMoveButton_data();
    void doubleClickOnMoveButton();
    void clickQueuedAfterEnd_data();
    void clickQueuedAfterEnd();
    void holdRevealWhileKeyboardMoves();
    void contextMenuThenMove();
    void desktopClosesWhileHolding();

private:
    void startProgram();
    void restartIfEnded();
    QString brokenInvariant();
    void tidyUp();
    void checkGrading(Screen on);
    void goToAddition();
    void retype(const QString &cellName, const QString &text);

    DrillScreen *screen() const { return m_shell->currentScreen(); }
    Cell *cell(const QString &name) const { return screen()->controls().cell(name); }
    QString labelText(const QString &name) const
    {
        return screen()->controls().label(name)->text();
    }
    void clickOn(const char *name)
    {
        Play::click(screen()->controls().widget(QLatin1String(name)));
    }

    Shell *m_shell = nullptr;
    InputEngine m_child;
    bool m_ended = false;
    int m_ends = 0;
    std::map<QString, int> m_visits;
    QStringList m_trace;
};

namespace {

constexpr quint32 fixedSeeds[] = {20240607, 7, 1031};
// A game is its number of events, however fast the machine plays them: seconds, or minutes
// under the sanitizers.
constexpr int defaultEvents = 20000;
constexpr int traceLength = 40;

using Texts = std::initializer_list<std::pair<const char *, const char *>>;

// A known problem typed over whatever a game left, graded with "さいてんする": the cells typed,
// then what the labels must show.
struct GradingCheck
{
    Screen screen;
    Texts typed;
    Texts shown;
};

// clang-format off
const GradingCheck gradingChecks[] = {
    // 12 + 34 = 46 answered right; 56 + 78 = 134 answered 135.
    { Screen::Form3,
      { {"Text1(0)", "1"}, {"Text2(0)", "2"}, {"Text3(0)", "3"}, {"Text4(0)", "4"},
        {"Text8", ""}, {"Text5", "4"}, {"Text6", "6"},
        {"Text1(1)", "5"}, {"Text2(1)", "6"}, {"Text3(1)", "7"}, {"Text4(1)", "8"},
        {"Text9", "1"}, {"Text14", "3"}, {"Text19", "5"} },
      { {"Label9(0)", "46"}, {"Label8(0)", "○"}, {"Label9(1)", "134"}, {"Label8(1)", "×"} } },
    // 123 - 45 = 78 answered right; 500 - 11 = 489 answered 488.
    { Screen::Form2,
      { {"Text1(0)", "1"}, {"Text2(0)", "2"}, {"Text3(0)", "3"}, {"Text4(0)", "4"}, {"Text5(0)", "5"},
        {"Text9", ""}, {"Text6", "7"}, {"Text7", "8"},
        {"Text1(1)", "5"}, {"Text2(1)", "0"}, {"Text3(1)", "0"}, {"Text4(1)", "1"}, {"Text5(1)", "1"},
        {"Text10", "4"}, {"Text15", "8"}, {"Text20", "8"} },
      { {"Label9(0)", "78"}, {"Label8(0)", "○"}, {"Label9(1)", "489"}, {"Label8(1)", "×"} } },
    // 23 × 45: 115, 92, 1035, all right; 47 × 6: 282, 0, 282 answered 283.
    { Screen::Form1,
      { {"Text1(0)", "2"}, {"Text2(0)", "3"}, {"Text3(0)", "4"}, {"Text4(0)", "5"},
        {"Text15", "1"}, {"Text16", "1"}, {"Text17", "5"},
        {"Text18", ""}, {"Text19", "9"}, {"Text20", "2"},
        {"Text21", "1"}, {"Text22", "0"}, {"Text23", "3"}, {"Text24", "5"},
        {"Text1(1)", "4"}, {"Text2(1)", "7"}, {"Text3(1)", ""}, {"Text4(1)", "6"},
        {"Text25", "2"}, {"Text26", "8"}, {"Text27", "2"},
        {"Text28", ""}, {"Text29", ""}, {"Text30", ""},
        {"Text31", ""}, {"Text32", "2"}, {"Text33", "8"}, {"Text34", "3"} },
      { {"Label1(0)", "115"}, {"Label2(0)", "92"}, {"Label10(0)", "1035"},
        {"Label3(0)", "○"}, {"Label4(0)", "○"}, {"Label8(0)", "○"},
        {"Label10(1)", "282"}, {"Label3(1)", "○"}, {"Label4(1)", "○"}, {"Label8(1)", "×"} } },
    // 3 × 4 = 12 answered right; 7 × 8 = 56 answered 54.
    { Screen::Form6,
      { {"Text1(0)", "3"}, {"Text2(0)", "4"}, {"Text3(0)", "12"},
        {"Text1(1)", "7"}, {"Text2(1)", "8"}, {"Text3(1)", "54"} },
      { {"Label4(0)", "12"}, {"Label3(0)", "○"}, {"Label4(1)", "56"}, {"Label3(1)", "×"} } },
};

// The way back to the addition screen by the navigation buttons.
constexpr std::pair<Screen, const char *> towardsAddition[] = {
    { Screen::Form2, "Command6" },  // たし算に行く
    { Screen::Form1, "Command13" }, // たし算に行く
    { Screen::Form6, "Command3" },  // かけ算にもどる
};
// clang-format on

// The program's draws reseed from the clock; a clock that only counts keeps a game the same
// game on every run.
std::int64_t s_millis = 0;
std::int64_t countingClock()
{
    return s_millis += 7919;
}

// The offscreen platform says on every raise and popup that it cannot do these; thousands of
// such lines would bury what matters in the log.
QtMessageHandler s_qtHandler = nullptr;
void quietPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg
        && (text == QLatin1String("This plugin does not support raise()")
            || text == QLatin1String("This plugin does not support grabbing the keyboard")))
        return;
    s_qtHandler(type, context, text);
}

quint32 envNumber(const char *name, quint32 fallback)
{
    bool ok = false;
    const quint32 value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

using Play::describe;

} // namespace

void TestRandomPlay::initTestCase()
{
    DrillRandom::instance().setClock(&countingClock);
    s_qtHandler = qInstallMessageHandler(&quietPlatformNotices);
}

void TestRandomPlay::init()
{
    m_child.setNow(QTime(9, 0, 0));
    m_ended = false;
    m_ends = 0;
    m_visits.clear();
    m_trace.clear();
    s_millis = 0;
    DrillRandom::instance().setState(1);
    startProgram();
}

void TestRandomPlay::cleanup()
{
    tidyUp();
    delete m_shell;
    m_shell = nullptr;
    flushDeletes();
}

void TestRandomPlay::startProgram()
{
    m_shell = new Shell([this] { return m_child.now(); });
    // A child who finds the background's menu opens the save and print dialogs too, and cancels
    // them; a modal dialog would stop the game, so these cancel at once.
    SheetPrinting::Dialogs cancelling;
    cancelling.saveFileName = [](QWidget *, const QString &) { return QString(); };
    cancelling.printer = [](QWidget *, QPrinter &, PrintChoice &) { return false; };
    cancelling.offerPdf = [](QWidget *, const QString &) { return false; };
    cancelling.tell = [](QWidget *, const QString &) {};
    m_shell->setSheetDialogs(cancelling);
    m_child.setShell(m_shell);
    connect(m_shell, &Shell::ended, this, [this] { m_ended = true; });
    connect(m_shell, &Shell::screenShown, this,
        [this](DrillScreen *shown) { ++m_visits[shown->objectName()]; });
    m_shell->start();
}

// The end leaves nothing behind; then the program is started as from the desktop.
void TestRandomPlay::restartIfEnded()
{
    if (!m_ended)
        return;
    QCOMPARE(drillScreenCount(), 0);
    QVERIFY(!m_shell->currentScreen());
    QVERIFY(!m_shell->timer());
    ++m_ends;
    m_ended = false;
    delete m_shell;
    flushDeletes();
    startProgram();
}

QString TestRandomPlay::brokenInvariant()
{
    flushDeletes();
    DrillScreen *current = m_shell->currentScreen();
    Form5 *timer = m_shell->timer();
    int drillScreens = 0;
    bool timerFound = false;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<DrillScreen *>(w)) {
            ++drillScreens;
            if (w != current)
                return QStringLiteral("a drill screen %1 the shell does not know").arg(describe(w));
        } else if (w == timer) {
            timerFound = true;
        } else if (w->isVisible() && !qobject_cast<QMenu *>(w)) {
            // The context menu of a cell is the one other window a child can open.
            return QStringLiteral("an unexpected window %1").arg(describe(w));
        }
    }
    if (drillScreens != 1)
        return QStringLiteral("%1 drill screens").arg(drillScreens);
    if (!current->isVisible())
        return QStringLiteral("the drill screen %1 is not shown").arg(describe(current));
    if (!timer || !timerFound)
        return QStringLiteral("the timer window is gone");
    return {};
}

void TestRandomPlay::restlessChild_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("events");
    QTest::addColumn<bool>("fixed");
    if (qEnvironmentVariableIsSet("PLAY_SEED") || qEnvironmentVariableIsSet("PLAY_EVENTS")) {
        const quint32 seed = envNumber("PLAY_SEED", fixedSeeds[0]);
        QTest::addRow("seed %u", seed)
            << seed << int(envNumber("PLAY_EVENTS", defaultEvents)) << false;
        return;
    }
    for (quint32 seed : fixedSeeds)
        QTest::addRow("seed %u", seed) << seed << defaultEvents << true;
}

void TestRandomPlay::restlessChild()
{
    QFETCH(quint32, seed);
    QFETCH(int, events);
    QFETCH(bool, fixed);
    const bool tracing = qEnvironmentVariableIsSet("PLAY_TRACE");
    m_child.seed(seed);
    int timerHides = 0;
    int menus = 0;

    QElapsedTimer clock;
    clock.start();
    int played = 0;
    for (; played < events; ++played) {
        const bool timerShown = m_shell->timer()->isVisible();
        const bool menuOpen = QApplication::activePopupWidget();
        const QString what = m_child.playOne();
        if (tracing)
            qInfo("%d: %s", played, qPrintable(what));
        m_trace.append(QStringLiteral("%1: %2").arg(played).arg(what));
        if (m_trace.size() > traceLength)
            m_trace.removeFirst();

        restartIfEnded();
        if (QTest::currentTestFailed())
            break;
        const QString broken = brokenInvariant();
        if (!broken.isEmpty()) {
            QFAIL(qPrintable(QStringLiteral("seed %1, event %2: %3; the last events:\n%4")
                                 .arg(seed)
                                 .arg(played)
                                 .arg(broken, m_trace.join(QLatin1Char('\n')))));
        }
        timerHides += timerShown && !m_shell->timer()->isVisible();
        menus += !menuOpen && QApplication::activePopupWidget();
    }
    if (QTest::currentTestFailed()) {
        qWarning(
            "seed %u, the last events:\n%s", seed, qPrintable(m_trace.join(QLatin1Char('\n'))));
        return;
    }

    QStringList visits;
    for (const auto &[name, count] : m_visits)
        visits.append(QStringLiteral("%1 %2").arg(name).arg(count));
    qInfo("seed %u: %d events in %lld ms; screens shown: %s; %d ends; timer hidden %d times; "
          "%d context menus",
        seed, played, clock.elapsed(), qPrintable(visits.join(QStringLiteral(", "))), m_ends,
        timerHides, menus);
    // Should a change to the game make it miss a screen, or stop moving, it would test little.
    if (fixed) {
        for (const char *name : {"Form3", "Form2", "Form1", "Form6"})
            QVERIFY2(m_visits[QLatin1String(name)] >= 5, name);
        QVERIFY(m_ends >= 5);
        QVERIFY(timerHides >= 10);
        QVERIFY(menus >= 10);
    }

    // After all that, the program still grades: on the screen the game ended on, and on
    // the addition screen reached through the buttons.
    tidyUp();
    checkGrading(screen()->screen());
    goToAddition();
    checkGrading(Screen::Form3);
}

void TestRandomPlay::tidyUp()
{
    m_child.stop();
    flushDeletes();
}

// Clears a cell and types into it as a child would: click, select all, type.
void TestRandomPlay::retype(const QString &cellName, const QString &text)
{
    Cell *target = cell(cellName);
    QVERIFY2(target, qPrintable(cellName));
    Play::click(target);
    QVERIFY(target->hasFocus());
    QWindow *window = target->window()->windowHandle();
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::keyClick(window, char(c.unicode()));
    QCOMPARE(target->text(), text);
}

void TestRandomPlay::checkGrading(Screen on)
{
    QCOMPARE(brokenInvariant(), QString());
    const GradingCheck *check = std::find_if(std::begin(gradingChecks), std::end(gradingChecks),
        [on](const GradingCheck &c) { return c.screen == on; });
    QVERIFY(check != std::end(gradingChecks));
    for (const auto &[name, text] : check->typed) {
        retype(QLatin1String(name), QString::fromUtf8(text));
        if (QTest::currentTestFailed())
            return;
    }
    clickOn("Command1");
    for (const auto &[name, text] : check->shown) {
        const QString shown = QString::fromUtf8(text);
        QCOMPARE(labelText(QLatin1String(name)), shown);
        if (shown == QStringLiteral("○") || shown == QStringLiteral("×"))
            QVERIFY2(screen()->controls().label(QLatin1String(name))->isVisible(), name);
    }
}

// Through the navigation buttons, from wherever the game ended.
void TestRandomPlay::goToAddition()
{
    for (int step = 0; step < 3 && screen()->screen() != Screen::Form3; ++step) {
        for (const auto &[from, button] : towardsAddition) {
            if (screen()->screen() == from) {
                clickOn(button);
                break;
            }
        }
        QCOMPARE(brokenInvariant(), QString());
    }
    QCOMPARE(screen()->screen(), Screen::Form3);
}

// A double click on a move button: the first click moves, the second lands on the screen
// that has just been discarded, as it does when the clicks come faster than the program can
// build the next screen. It is one move, with one screen shown, whichever button; only the left
// button presses a push button.
void TestRandomPlay::doubleClickOnMoveButton_data()
{
    QTest::addColumn<Screen>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Screen>("to");
    QTest::addColumn<Qt::MouseButton>("mouseButton");

    const struct
    {
        const char *tag;
        Screen from;
        const char *button;
        Screen to;
    } moves[] = {
        {   "Form3 ひき算に行く", Screen::Form3,  "Command6", Screen::Form2},
        {   "Form3 かけ算に行く", Screen::Form3, "Command13", Screen::Form1},
        {   "Form2 たし算に行く", Screen::Form2,  "Command6", Screen::Form3},
        {   "Form2 かけ算に行く", Screen::Form2, "Command13", Screen::Form1},
        {   "Form1 たし算に行く", Screen::Form1, "Command13", Screen::Form3},
        {   "Form1 ひき算に行く", Screen::Form1,  "Command6", Screen::Form2},
        {               "Form1 九九", Screen::Form1, "Command15", Screen::Form6},
        {"Form6 かけ算にもどる", Screen::Form6,  "Command3", Screen::Form1},
    };
    const std::pair<Qt::MouseButton, const char *> buttons[] = {
        {  Qt::LeftButton,   "left"},
        { Qt::RightButton,  "right"},
        {Qt::MiddleButton, "middle"}
    };
    for (const auto &move : moves) {
        for (const auto &[button, name] : buttons) {
            QTest::addRow("%s, %s", move.tag, name)
                << move.from << QString::fromLatin1(move.button)
                << (button == Qt::LeftButton ? move.to : move.from) << button;
        }
    }
}

void TestRandomPlay::doubleClickOnMoveButton()
{
    QFETCH(Screen, from);
    QFETCH(QString, button);
    QFETCH(Screen, to);
    QFETCH(Qt::MouseButton, mouseButton);

    m_shell->moveTo(from);
    QSignalSpy shown(m_shell, &Shell::screenShown);
    QWidget *target = screen()->controls().widget(button);
    Play::mouse(QTest::MouseDClick, target, mouseButton, target->rect().center());
    QCOMPARE(brokenInvariant(), QString());
    QCOMPARE(shown.count(), to == from ? 0 : 1);
    QCOMPARE(screen()->screen(), to);
}

// Two clicks that reach the addition screen before the program is back in its event loop: the
// first on "終わる", the second on "終わる" again or on another button. The program ends once;
// the second click, on the discarded screen, neither ends it again nor brings a screen back.
// (The clicks go straight to the widgets here: through the window, QTest would let the event
// loop delete the discarded screen in between.)
void TestRandomPlay::clickQueuedAfterEnd_data()
{
    QTest::addColumn<QString>("second");
    QTest::newRow("終わる") << "Command3";
    QTest::newRow("ひき算に行く") << "Command6";
    QTest::newRow("かけ算に行く") << "Command13";
    QTest::newRow("じかん") << "Command16";
}

void TestRandomPlay::clickQueuedAfterEnd()
{
    QFETCH(QString, second);

    QSignalSpy ended(m_shell, &Shell::ended);
    QSignalSpy shown(m_shell, &Shell::screenShown);
    QPointer<DrillScreen> discarded(screen());
    QTest::mouseClick(m_child.endButton(), Qt::LeftButton);
    QCOMPARE(ended.count(), 1);
    QVERIFY(discarded);
    QTest::mouseClick(discarded->controls().widget(second), Qt::LeftButton);
    flushDeletes();
    QVERIFY(!discarded);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(shown.count(), 0);
    QVERIFY(!m_shell->currentScreen());
    QVERIFY(!m_shell->timer());
    QCOMPARE(drillScreenCount(), 0);
}

// "こたえあわせ" held with the mouse while the keyboard presses a move button: the held button
// goes away with its screen, and the mouse is let go over the next one.
void TestRandomPlay::holdRevealWhileKeyboardMoves()
{
    clickOn("Command1"); // さいてんする: "こたえあわせ" can be held now
    HoldButton *reveal = screen()->controls().holdButton(QStringLiteral("Command2"));
    QPointer<DrillScreen> addition(screen());
    Play::mouse(QTest::MousePress, reveal, Qt::LeftButton, reveal->rect().center());
    QVERIFY(reveal->isHeld());
    QVERIFY(screen()->controls().label(QStringLiteral("Label9(0)"))->isVisible());

    QPushButton *toSubtraction = screen()->controls().button(QStringLiteral("Command6"));
    toSubtraction->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen()->windowHandle(), Qt::Key_Space);
    QCOMPARE(brokenInvariant(), QString());
    QVERIFY(!addition);
    QCOMPARE(screen()->screen(), Screen::Form2);

    QWidget *title = screen()->controls().widget(QStringLiteral("Label5"));
    Play::mouse(QTest::MouseRelease, title, Qt::LeftButton, title->rect().center());
    QCOMPARE(brokenInvariant(), QString());
    QVERIFY(!screen()->controls().holdButton(QStringLiteral("Command2"))->isHeld());
    QVERIFY(!screen()->controls().label(QStringLiteral("Label9(0)"))->isVisible());
}

// A cell's context menu left open while the child goes for a move button.
void TestRandomPlay::contextMenuThenMove()
{
    Play::click(cell(QStringLiteral("Text5")), Qt::RightButton);
    QVERIFY(QApplication::activePopupWidget());
    QCOMPARE(brokenInvariant(), QString());

    QPushButton *toMultiplication = screen()->controls().button(QStringLiteral("Command13"));
    for (int i = 0; i < 2 && screen()->screen() == Screen::Form3; ++i) {
        Play::click(toMultiplication);
        QCOMPARE(brokenInvariant(), QString());
    }
    QCOMPARE(screen()->screen(), Screen::Form1);
    QVERIFY(!QApplication::activePopupWidget());

    // And once more with the menu open on the new screen, closed by the desktop.
    Play::click(cell(QStringLiteral("Text5")), Qt::RightButton);
    QVERIFY(QApplication::activePopupWidget());
    QVERIFY(!screen()->close());
    QCOMPARE(brokenInvariant(), QString());
}

// The desktop closes both windows in the middle of a hold; the hold still ends with the mouse.
void TestRandomPlay::desktopClosesWhileHolding()
{
    clickOn("Command1");
    HoldButton *reveal = screen()->controls().holdButton(QStringLiteral("Command2"));
    Play::mouse(QTest::MousePress, reveal, Qt::LeftButton, reveal->rect().center());
    QVERIFY(reveal->isHeld());
    QVERIFY(!screen()->close());
    QVERIFY(!m_shell->timer()->close());
    QCOMPARE(brokenInvariant(), QString());
    QVERIFY(m_shell->timer()->isHidden());
    Play::mouse(QTest::MouseRelease, reveal, Qt::LeftButton, reveal->rect().center());
    QVERIFY(!reveal->isHeld());
    QVERIFY(!screen()->controls().label(QStringLiteral("Label9(0)"))->isVisible());
    clickOn("Command16"); // じかん
    QVERIFY(m_shell->timer()->isVisible());
    QCOMPARE(brokenInvariant(), QString());
}

DRILL_TEST_MAIN(TestRandomPlay)
#include "tst_randomplay.moc"
