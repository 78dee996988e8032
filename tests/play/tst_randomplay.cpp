#include "app/shell.h"
#include "common/numberrules.h"
#include "helpers/play.h"
#include "ui/cell.h"
#include "ui/holdbutton.h"
#include "ui/look.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <map>

// A restless child at the program: thousands of random clicks, presses and releases of any
// mouse button anywhere on the drill screen and the timer, keys of every kind, the moves, the
// timer hidden and shown, the desktop closing windows. After every single event the program
// must still show exactly one drill screen and have its timer; at the end it must still grade.
//
// "終わる" ends the program. A child may press it, and then the program is started again, as a
// parent would: the random mouse leaves it alone, and one rare event of its own presses it
// (the keyboard may still reach it with Tab and Space; that ends and restarts the same way).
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
    void doubleClickOnEveryMoveButton();
    void clicksQueuedAfterEnd();
    void holdRevealWhileKeyboardMoves();
    void contextMenuThenMove();
    void desktopClosesWhileHolding();

private:
    enum class Event { Mouse, Key, Tick, CloseScreen, CloseTimer, Navigate, End };

    void startProgram();
    void restartIfEnded();
    QString brokenInvariant();
    QString play(Event event);
    QString mouseEvent();
    QString keyEvent();
    QString navigate();
    QString pressEnd();
    Event drawEvent();
    QList<QWidget *> mouseTargets() const;
    QPushButton *endButton() const;
    static bool isEndButton(const QWidget *widget);
    Qt::MouseButton drawButton();
    QPoint drawPoint(const QWidget *widget);
    QWindow *keyWindow() const;
    void tidyUp();
    void checkGradingHere();
    void goToAddition();
    void retype(const QString &cellName, const QString &text);
    void checkAddition();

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
    QTime m_now;
    QRandomGenerator m_random;
    bool m_ended = false;
    int m_ends = 0;
    Qt::MouseButtons m_held;
    std::map<QString, int> m_visits;
    QStringList m_trace;
};

namespace {

constexpr quint32 fixedSeeds[] = {20240607, 7, 1031};
constexpr int defaultEvents = 20000;
// Only a safety net: the events bound the run, which takes seconds, or minutes under the
// sanitizers. Should a slow machine reach this, the game ends early and says so.
constexpr qint64 safetyNetMs = 8 * 60 * 1000;
constexpr int traceLength = 40;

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

// Everything a child can produce with a keyboard and an input method.
const QString typedCharacters = QStringLiteral("0123456789"
                                               "0123456789"
                                               "abcdexyzAEZ"
                                               "-+.,eE"
                                               "  "
                                               "０１２３４５６７８９"
                                               "あいうかきくアイウ九"
                                               "\u3000");

struct SpecialKey
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const SpecialKey specialKeys[] = {
    {   Qt::Key_Return,      Qt::NoModifier},
    {    Qt::Key_Enter,      Qt::NoModifier},
    {Qt::Key_Backspace,      Qt::NoModifier},
    {      Qt::Key_Tab,      Qt::NoModifier},
    {  Qt::Key_Backtab,   Qt::ShiftModifier},
    {   Qt::Key_Escape,      Qt::NoModifier},
    {   Qt::Key_Delete,      Qt::NoModifier},
    {    Qt::Key_Space,      Qt::NoModifier},
    {     Qt::Key_Left,      Qt::NoModifier},
    {    Qt::Key_Right,      Qt::NoModifier},
    {     Qt::Key_Home,      Qt::NoModifier},
    {      Qt::Key_End,   Qt::ShiftModifier},
    {       Qt::Key_Up,      Qt::NoModifier},
    {     Qt::Key_Down,      Qt::NoModifier},
    {        Qt::Key_A, Qt::ControlModifier},
    {        Qt::Key_C, Qt::ControlModifier},
    {        Qt::Key_V, Qt::ControlModifier},
    {        Qt::Key_X, Qt::ControlModifier},
    {        Qt::Key_Z, Qt::ControlModifier},
    {        Qt::Key_Y, Qt::ControlModifier},
    {   Qt::Key_Insert,   Qt::ShiftModifier},
    {       Qt::Key_F4,     Qt::AltModifier},
};

// QTest's own key events with modifiers keep using the window after each modifier key, but
// a key can close the window it goes to (Alt closes a menu, which deletes itself): every step
// here makes sure the window is still there.
void keyEventWithModifiers(
    QTest::KeyAction action, QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const std::pair<Qt::KeyboardModifier, Qt::Key> modifierKeys[] = {
        {  Qt::ShiftModifier,   Qt::Key_Shift},
        {Qt::ControlModifier, Qt::Key_Control},
        {    Qt::AltModifier,     Qt::Key_Alt},
    };
    QPointer<QWindow> alive(window);
    const auto send = [&](bool press, Qt::Key code, Qt::KeyboardModifiers state) {
        const char ascii = QTest::keyToAscii(code);
        if (alive)
            QTest::simulateEvent(alive, press, code, state,
                ascii ? QString(QChar::fromLatin1(ascii)) : QString(), false);
    };
    if (action != QTest::Release) {
        Qt::KeyboardModifiers down;
        for (const auto &[modifier, modifierKey] : modifierKeys) {
            if (modifiers & modifier) {
                send(true, modifierKey, down);
                down |= modifier;
            }
        }
        send(true, key, modifiers);
    }
    if (action != QTest::Press) {
        send(false, key, modifiers);
        Qt::KeyboardModifiers down = modifiers;
        for (auto it = std::rbegin(modifierKeys); it != std::rend(modifierKeys); ++it) {
            if (modifiers & it->first) {
                send(false, it->second, down);
                down &= ~Qt::KeyboardModifiers(it->first);
            }
        }
    }
}

const char *buttonName(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return "left";
    case Qt::RightButton:
        return "right";
    default:
        return "middle";
    }
}

QString describe(const QWidget *widget)
{
    QString text = widget->objectName().isEmpty()
        ? QString::fromLatin1(widget->metaObject()->className())
        : widget->objectName();
    if (widget->window() != widget && !widget->window()->objectName().isEmpty())
        text.prepend(widget->window()->objectName() + QLatin1Char('/'));
    return text;
}

} // namespace

void TestRandomPlay::initTestCase()
{
    // As the program starts itself.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setQuitOnLastWindowClosed(false);
    Fonts::installSubstitutions();
    DrillRandom::instance().setClock(&countingClock);
    s_qtHandler = qInstallMessageHandler(&quietPlatformNotices);
}

void TestRandomPlay::init()
{
    m_now = QTime(9, 0, 0);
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
    m_shell = new Shell([this] { return m_now; });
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

TestRandomPlay::Event TestRandomPlay::drawEvent()
{
    const int r = int(m_random.bounded(1000));
    if (r < 540)
        return Event::Mouse;
    if (r < 940)
        return Event::Key;
    if (r < 970)
        return Event::Tick;
    if (r < 980)
        return Event::CloseScreen;
    if (r < 990)
        return Event::CloseTimer;
    if (r < 998)
        return Event::Navigate;
    return Event::End;
}

QString TestRandomPlay::play(Event event)
{
    switch (event) {
    case Event::Mouse:
        return mouseEvent();
    case Event::Key:
        return keyEvent();
    case Event::Tick: {
        // Time passes, up to hours, past midnight too.
        m_now = m_now.addSecs(int(m_random.bounded(1, 5000)));
        m_shell->timer()->tick();
        return QStringLiteral("tick to %1").arg(m_now.toString());
    }
    case Event::CloseScreen:
        screen()->close();
        return QStringLiteral("desktop closes %1").arg(describe(screen()));
    case Event::CloseTimer:
        m_shell->timer()->close();
        return QStringLiteral("desktop closes the timer");
    case Event::Navigate:
        return navigate();
    case Event::End:
        return pressEnd();
    }
    return {};
}

bool TestRandomPlay::isEndButton(const QWidget *widget)
{
    const auto *button = qobject_cast<const QPushButton *>(widget);
    return button && button->text() == QStringLiteral("終わる");
}

QPushButton *TestRandomPlay::endButton() const
{
    const QList<QPushButton *> buttons = screen()->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (isEndButton(button))
            return button;
    }
    return nullptr;
}

// Every widget a child can see: on the drill screen, on the timer when it is shown, the
// windows themselves, and an open context menu.
QList<QWidget *> TestRandomPlay::mouseTargets() const
{
    QList<QWidget *> targets {screen()};
    const QList<QWidget *> children = screen()->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (w->isVisible())
            targets.append(w);
    }
    if (Form5 *timer = m_shell->timer(); timer->isVisible()) {
        targets.append(timer);
        const QList<QWidget *> timerChildren = timer->findChildren<QWidget *>();
        for (QWidget *w : timerChildren) {
            if (w->isVisible())
                targets.append(w);
        }
    }
    if (QWidget *popup = QApplication::activePopupWidget()) {
        // A child goes for an open menu more often than for any one button.
        for (int i = 0; i < 10; ++i)
            targets.append(popup);
    }
    return targets;
}

Qt::MouseButton TestRandomPlay::drawButton()
{
    const int r = int(m_random.bounded(10));
    return r < 6 ? Qt::LeftButton : r < 8 ? Qt::RightButton : Qt::MiddleButton;
}

QPoint TestRandomPlay::drawPoint(const QWidget *widget)
{
    return {int(m_random.bounded(qMax(1, widget->width()))),
        int(m_random.bounded(qMax(1, widget->height())))};
}

QString TestRandomPlay::mouseEvent()
{
    const QList<QWidget *> targets = mouseTargets();
    QWidget *target = targets.at(int(m_random.bounded(int(targets.size()))));
    const QPoint local = drawPoint(target);
    Qt::MouseButton button = drawButton();

    // A child lets go soon: a button held for long would turn every other press into a drag.
    if (m_held && m_random.bounded(2) == 0) {
        for (Qt::MouseButton held : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            if (m_held & held) {
                button = held;
                break;
            }
        }
    }
    const int r = m_held & button ? 60 + int(m_random.bounded(20)) : int(m_random.bounded(100));
    QTest::MouseAction action = r < 40 ? QTest::MouseClick
        : r < 55                       ? QTest::MousePress
        : r < 70                       ? QTest::MouseRelease
        : r < 80                       ? QTest::MouseDClick
                                       : QTest::MouseMove;
    // A release goes where the press went, as the window system keeps the mouse grab.
    if (action == QTest::MouseRelease && !(m_held & button))
        action = QTest::MouseMove;
    const bool pressing = action == QTest::MouseClick || action == QTest::MousePress
        || action == QTest::MouseDClick;
    if (pressing) {
        QWidget *window = target->window();
        if (isEndButton(window->childAt(Play::windowPoint(target, local))))
            action = QTest::MouseMove;
    }
    if (pressing && (m_held & button))
        action = QTest::MouseMove; // a button is pressed once before it is released

    static const char *const names[] = {"press", "release", "click", "double-click", "move"};
    const QString what = QStringLiteral("%1 %2 on %3 at %4,%5")
                             .arg(QLatin1String(names[action]), QLatin1String(buttonName(button)),
                                 describe(target))
                             .arg(local.x())
                             .arg(local.y());
    Play::mouse(action, target, button, local);
    if (action == QTest::MousePress)
        m_held |= button;
    else if (action == QTest::MouseRelease)
        m_held &= ~Qt::MouseButtons(button);
    return what;
}

// Keys go to the window that has the keyboard, which passes them to its focus widget.
QWindow *TestRandomPlay::keyWindow() const
{
    if (QWindow *focus = QGuiApplication::focusWindow())
        return focus;
    return screen()->windowHandle();
}

QString TestRandomPlay::keyEvent()
{
    QWindow *window = keyWindow();
    const QString to = QStringLiteral(" to %1").arg(window->objectName());
    if (m_random.bounded(3) != 0) {
        const QChar c = typedCharacters.at(int(m_random.bounded(int(typedCharacters.size()))));
        if (c.unicode() < 0x80)
            QTest::keyClick(window, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
        return QStringLiteral("type \"%1\"").arg(c) + to;
    }
    const SpecialKey &key = specialKeys[m_random.bounded(int(std::size(specialKeys)))];
    // Now and then a key is only pressed, or only let go: a held Space presses a button down.
    const int r = int(m_random.bounded(10));
    const QTest::KeyAction action = r == 0 ? QTest::Press : r == 1 ? QTest::Release : QTest::Click;
    keyEventWithModifiers(action, window, key.key, key.modifiers);
    const char *how = action == QTest::Press ? "press"
        : action == QTest::Release           ? "release"
                                             : "key";
    return QStringLiteral("%1 %2").arg(
               QLatin1String(how), QKeySequence(key.key | key.modifiers).toString())
        + to;
}

// The navigation buttons get a share of their own, so that every screen is visited often.
QString TestRandomPlay::navigate()
{
    QList<QPushButton *> moves;
    const QList<QPushButton *> buttons = screen()->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        const QString text = button->text();
        if (text.endsWith(QStringLiteral("に行く")) || text == QStringLiteral("九九")
            || text == QStringLiteral("かけ算にもどる") || text == QStringLiteral("じかん"))
            moves.append(button);
    }
    QPushButton *button = moves.at(int(m_random.bounded(int(moves.size()))));
    const QString what = QStringLiteral("click %1 (%2)").arg(describe(button), button->text());
    Play::click(button, drawButton());
    return what;
}

QString TestRandomPlay::pressEnd()
{
    QPushButton *end = endButton();
    if (!end)
        return QStringLiteral("no 終わる on %1").arg(describe(screen()));
    const QString what = QStringLiteral("click %1 (終わる)").arg(describe(end));
    Play::click(end);
    return what;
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
    m_random.seed(seed);
    int timerHides = 0;
    int menus = 0;

    QElapsedTimer clock;
    clock.start();
    int played = 0;
    for (; played < events; ++played) {
        if (clock.hasExpired(safetyNetMs)) {
            qWarning("the safety net stopped the game after %d of %d events", played, events);
            break;
        }
        const bool timerShown = m_shell->timer()->isVisible();
        const bool menuOpen = QApplication::activePopupWidget();
        const QString what = play(drawEvent());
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
    checkGradingHere();
    goToAddition();
    checkAddition();
}

// Lets go of every mouse button still held and closes an open menu, as a child who stops.
void TestRandomPlay::tidyUp()
{
    if (!m_shell || !m_shell->currentScreen())
        return;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (m_held & button) {
            QWidget *title = screen()->controls().widget(QStringLiteral("Label5"));
            Play::mouse(QTest::MouseRelease, title, button, title->rect().center());
        }
    }
    m_held = {};
    for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i)
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
    flushDeletes();
}

// Clears a cell and types into it as a child would: click, select all, type.
void TestRandomPlay::retype(const QString &cellName, const QString &text)
{
    Cell *target = cell(cellName);
    QVERIFY2(target, qPrintable(cellName));
    Play::click(target);
    QVERIFY(target->hasFocus());
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::keyClick(target, char(c.unicode()));
    QCOMPARE(target->text(), text);
}

// A known problem typed over whatever the game left, graded with "さいてんする".
void TestRandomPlay::checkGradingHere()
{
    QCOMPARE(brokenInvariant(), QString());
    const auto put = [this](std::initializer_list<std::pair<const char *, const char *>> cells) {
        for (const auto &[name, text] : cells) {
            retype(QLatin1String(name), QString::fromUtf8(text));
            if (QTest::currentTestFailed())
                return;
        }
    };
    switch (screen()->screen()) {
    case Screen::Form3:
        checkAddition();
        break;
    case Screen::Form2:
        // 123 - 45 = 78 answered right; 500 - 11 = 489 answered 488.
        put({
            {"Text1(0)", "1"},
            {"Text2(0)", "2"},
            {"Text3(0)", "3"},
            {"Text4(0)", "4"},
            {"Text5(0)", "5"},
            {   "Text9",  ""},
            {   "Text6", "7"},
            {   "Text7", "8"},
            {"Text1(1)", "5"},
            {"Text2(1)", "0"},
            {"Text3(1)", "0"},
            {"Text4(1)", "1"},
            {"Text5(1)", "1"},
            {  "Text10", "4"},
            {  "Text15", "8"},
            {  "Text20", "8"}
        });
        clickOn("Command1");
        QCOMPARE(labelText("Label9(0)"), QStringLiteral("78"));
        QCOMPARE(labelText("Label8(0)"), QStringLiteral("○"));
        QCOMPARE(labelText("Label9(1)"), QStringLiteral("489"));
        QCOMPARE(labelText("Label8(1)"), QStringLiteral("×"));
        break;
    case Screen::Form1:
        // 23 × 45: 115, 92, 1035, all right; 47 × 6: 282, 0, 282 answered 283.
        put({
            {"Text1(0)", "2"},
            {"Text2(0)", "3"},
            {"Text3(0)", "4"},
            {"Text4(0)", "5"},
            {  "Text15", "1"},
            {  "Text16", "1"},
            {  "Text17", "5"},
            {  "Text18",  ""},
            {  "Text19", "9"},
            {  "Text20", "2"},
            {  "Text21", "1"},
            {  "Text22", "0"},
            {  "Text23", "3"},
            {  "Text24", "5"},
            {"Text1(1)", "4"},
            {"Text2(1)", "7"},
            {"Text3(1)",  ""},
            {"Text4(1)", "6"},
            {  "Text25", "2"},
            {  "Text26", "8"},
            {  "Text27", "2"},
            {  "Text28",  ""},
            {  "Text29",  ""},
            {  "Text30",  ""},
            {  "Text31",  ""},
            {  "Text32", "2"},
            {  "Text33", "8"},
            {  "Text34", "3"}
        });
        clickOn("Command1");
        QCOMPARE(labelText("Label1(0)"), QStringLiteral("115"));
        QCOMPARE(labelText("Label2(0)"), QStringLiteral("92"));
        QCOMPARE(labelText("Label10(0)"), QStringLiteral("1035"));
        QCOMPARE(labelText("Label3(0)") + labelText("Label4(0)") + labelText("Label8(0)"),
            QStringLiteral("○○○"));
        QCOMPARE(labelText("Label10(1)"), QStringLiteral("282"));
        QCOMPARE(labelText("Label3(1)") + labelText("Label4(1)") + labelText("Label8(1)"),
            QStringLiteral("○○×"));
        break;
    case Screen::Form6:
        // 3 × 4 = 12 answered right; 7 × 8 = 56 answered 54.
        put({
            {"Text1(0)",  "3"},
            {"Text2(0)",  "4"},
            {"Text3(0)", "12"},
            {"Text1(1)",  "7"},
            {"Text2(1)",  "8"},
            {"Text3(1)", "54"}
        });
        clickOn("Command1");
        QCOMPARE(labelText("Label4(0)"), QStringLiteral("12"));
        QCOMPARE(labelText("Label3(0)"), QStringLiteral("○"));
        QCOMPARE(labelText("Label4(1)"), QStringLiteral("56"));
        QCOMPARE(labelText("Label3(1)"), QStringLiteral("×"));
        break;
    }
}

// Through the navigation buttons, from wherever the game ended.
void TestRandomPlay::goToAddition()
{
    for (int step = 0; step < 3 && screen()->screen() != Screen::Form3; ++step) {
        switch (screen()->screen()) {
        case Screen::Form6:
            clickOn("Command3"); // かけ算にもどる
            break;
        case Screen::Form2:
            clickOn("Command6"); // たし算に行く
            break;
        case Screen::Form1:
            clickOn("Command13"); // たし算に行く
            break;
        case Screen::Form3:
            break;
        }
        QCOMPARE(brokenInvariant(), QString());
    }
    QCOMPARE(screen()->screen(), Screen::Form3);
}

void TestRandomPlay::checkAddition()
{
    // 12 + 34 = 46 answered right; 56 + 78 = 134 answered 135.
    for (const auto &[name, text] : std::initializer_list<std::pair<const char *, const char *>> {
             {"Text1(0)", "1"},
             {"Text2(0)", "2"},
             {"Text3(0)", "3"},
             {"Text4(0)", "4"},
             {   "Text8",  ""},
             {   "Text5", "4"},
             {   "Text6", "6"},
             {"Text1(1)", "5"},
             {"Text2(1)", "6"},
             {"Text3(1)", "7"},
             {"Text4(1)", "8"},
             {   "Text9", "1"},
             {  "Text14", "3"},
             {  "Text19", "5"}
    }) {
        retype(QLatin1String(name), QLatin1String(text));
        if (QTest::currentTestFailed())
            return;
    }
    clickOn("Command1");
    QCOMPARE(labelText("Label9(0)"), QStringLiteral("46"));
    QCOMPARE(labelText("Label8(0)"), QStringLiteral("○"));
    QVERIFY(screen()->controls().label(QStringLiteral("Label8(0)"))->isVisible());
    QCOMPARE(labelText("Label9(1)"), QStringLiteral("134"));
    QCOMPARE(labelText("Label8(1)"), QStringLiteral("×"));
}

// A double click on a move button: the first click moves, the second lands on the screen
// that has just been discarded, as it does when the clicks come faster than the program can
// build the next screen. It is one move, with one screen shown, whichever button.
void TestRandomPlay::doubleClickOnEveryMoveButton()
{
    const struct
    {
        Screen from;
        const char *button;
        Screen to;
    } moves[] = {
        {Screen::Form3,  "Command6", Screen::Form2},
        {Screen::Form3, "Command13", Screen::Form1},
        {Screen::Form2,  "Command6", Screen::Form3},
        {Screen::Form2, "Command13", Screen::Form1},
        {Screen::Form1, "Command13", Screen::Form3},
        {Screen::Form1,  "Command6", Screen::Form2},
        {Screen::Form1, "Command15", Screen::Form6},
        {Screen::Form6,  "Command3", Screen::Form1},
    };
    for (const auto &move : moves) {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            m_shell->moveTo(move.from);
            QSignalSpy shown(m_shell, &Shell::screenShown);
            QWidget *target = screen()->controls().widget(QLatin1String(move.button));
            Play::mouse(QTest::MouseDClick, target, button, target->rect().center());
            QCOMPARE(brokenInvariant(), QString());
            // Only the left button presses a push button.
            const bool moves = button == Qt::LeftButton;
            QCOMPARE(shown.count(), moves ? 1 : 0);
            QCOMPARE(screen()->screen(), moves ? move.to : move.from);
        }
    }
}

// Two clicks that reach the addition screen before the program is back in its event loop: the
// first on "終わる", the second on "終わる" again or on a move button. The program ends once;
// the second click, on the discarded screen, neither ends it again nor brings a screen back.
// (The clicks go straight to the widgets here: through the window, QTest would let the event
// loop delete the discarded screen in between.)
void TestRandomPlay::clicksQueuedAfterEnd()
{
    for (const char *name : {"Command3", "Command6", "Command13", "Command16"}) {
        QSignalSpy ended(m_shell, &Shell::ended);
        QSignalSpy shown(m_shell, &Shell::screenShown);
        QPointer<DrillScreen> discarded(screen());
        QTest::mouseClick(endButton(), Qt::LeftButton);
        QCOMPARE(ended.count(), 1);
        QVERIFY(discarded);
        QTest::mouseClick(discarded->controls().widget(QLatin1String(name)), Qt::LeftButton);
        flushDeletes();
        QVERIFY(!discarded);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(shown.count(), 0);
        QVERIFY(!m_shell->currentScreen());
        QVERIFY(!m_shell->timer());
        QCOMPARE(drillScreenCount(), 0);
        m_ended = false;
        delete m_shell;
        startProgram();
    }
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

QTEST_MAIN(TestRandomPlay)
#include "tst_randomplay.moc"
