/*
 * Plays random mouse, key, clock and window events against the running program. playOne() draws
 * one kind of event, carries it out and returns a text that says what was done. The choices come
 * from m_random, so the number and order of draws are part of what a seed means, and changing them
 * changes the game that the seed replays. m_held remembers mouse buttons left down from one step
 * to the next; stop() lets them go and closes open menus.
 */
#include "play/helpers/inputengine.h"

#include "play/helpers/play.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

// How often each kind of event comes, in thousandths.
constexpr std::pair<InputEngine::Event, int> eventShares[] = {
    {      InputEngine::Event::Mouse, 540},
    {        InputEngine::Event::Key, 400},
    {       InputEngine::Event::Tick,  30},
    {InputEngine::Event::CloseScreen,  10},
    { InputEngine::Event::CloseTimer,  10},
    {   InputEngine::Event::Navigate,   8},
    {        InputEngine::Event::End,   2},
};

// How often each mouse action comes, in hundredths.
constexpr std::pair<QTest::MouseAction, int> mouseShares[] = {
    {  QTest::MouseClick, 40},
    {  QTest::MousePress, 15},
    {QTest::MouseRelease, 15},
    { QTest::MouseDClick, 10},
    {   QTest::MouseMove, 20},
};

// Takes each share off r until r falls inside one. With mouseShares and r = 60: 60 - 40 = 20, 20 -
// 15 = 5, and 5 < 15 gives MouseRelease. The caller's range for r has to match the sum of the
// shares, 1000 for events and 100 for mouse actions; a larger r ends at the last entry.
template <typename T, size_t N> T drawn(const std::pair<T, int> (&shares)[N], int r)
{
    for (const auto &[value, share] : shares) {
        if (r < share)
            return value;
        r -= share;
    }
    return shares[N - 1].first;
}

struct ScreenButtons
{
    Screen screen;
    std::initializer_list<const char *> moves;
    const char *end;
};

// The navigation buttons get a share of their own, so that every screen is visited often.
const ScreenButtons screenButtons[] = {
    {Screen::Form3,              {"Command6", "Command13", "Command16"}, "Command3"},
    {Screen::Form2,              {"Command6", "Command13", "Command16"}, "Command3"},
    {Screen::Form1, {"Command6", "Command13", "Command15", "Command16"}, "Command3"},
    {Screen::Form6,                           {"Command3", "Command16"},    nullptr},
};

// Every screen that can be current needs a row in the table; without one the lookup reaches
// Q_UNREACHABLE, which is undefined behaviour in a release build.
const ScreenButtons &buttonsOf(Screen screen)
{
    for (const ScreenButtons &buttons : screenButtons) {
        if (buttons.screen == screen)
            return buttons;
    }
    Q_UNREACHABLE();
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
    // Modifiers go down in this order and come up in the reverse one.
    const std::pair<Qt::KeyboardModifier, Qt::Key> modifierKeys[] = {
        {  Qt::ShiftModifier,   Qt::Key_Shift},
        {Qt::ControlModifier, Qt::Key_Control},
        {    Qt::AltModifier,     Qt::Key_Alt},
    };
    QPointer<QWindow> alive(window);
    // The window is checked before each event, because the one before may have deleted it and so
    // set the QPointer to null. Keys without an ASCII character, such as the arrows, carry an
    // empty text.
    const auto send = [&](bool press, Qt::Key code, Qt::KeyboardModifiers state) {
        const char ascii = QTest::keyToAscii(code);
        if (alive)
            QTest::simulateEvent(alive, press, code, state,
                ascii ? QString(QChar::fromLatin1(ascii)) : QString(), false);
    };
    // A click is neither Press nor Release, so it passes through both halves.
    if (action != QTest::Release) {
        // Holds the modifiers already down, so a modifier's own press does not carry its flag yet,
        // while its release still does. Ctrl+A becomes Control down without a flag, then A down, A
        // up and Control up with Ctrl.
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

} // namespace

// A named child of a named window reads as "Form1/Command3". A widget without a name goes by its
// class, and a window gets no prefix.
QString Play::describe(const QWidget *widget)
{
    QString text = widget->objectName().isEmpty()
        ? QString::fromLatin1(widget->metaObject()->className())
        : widget->objectName();
    if (widget->window() != widget && !widget->window()->objectName().isEmpty())
        text.prepend(widget->window()->objectName() + QLatin1Char('/'));
    return text;
}

QStringList InputEngine::moveButtons(Screen screen)
{
    QStringList names;
    for (const char *name : buttonsOf(screen).moves)
        names << QLatin1String(name);
    return names;
}

const char *InputEngine::endButtonName(Screen screen)
{
    return buttonsOf(screen).end;
}

QPushButton *InputEngine::endButton() const
{
    const char *name = endButtonName(screen()->screen());
    return name ? screen()->controls().button(QLatin1String(name)) : nullptr;
}

// Null has to be ruled out first: childAt() gives null where there is no child, and endButton() is
// null on a screen without such a button, so the two would compare equal.
bool InputEngine::isEndButton(const QWidget *widget) const
{
    return widget && widget == endButton();
}

InputEngine::Event InputEngine::drawEvent()
{
    return drawn(eventShares, int(m_random.bounded(1000)));
}

QString InputEngine::playOne()
{
    switch (drawEvent()) {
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
        return QStringLiteral("desktop closes %1").arg(Play::describe(screen()));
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

// Every widget a child can see: on the drill screen, on the timer when it is shown, the
// windows themselves, and an open context menu.
QList<QWidget *> InputEngine::mouseTargets() const
{
    // The screen goes in without a condition, so the list is never empty and mouseEvent() can
    // always draw from it.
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

// 0 to 5 is left, 6 and 7 right, 8 and 9 middle.
Qt::MouseButton InputEngine::drawButton()
{
    const int r = int(m_random.bounded(10));
    return r < 6 ? Qt::LeftButton : r < 8 ? Qt::RightButton : Qt::MiddleButton;
}

// A widget without width or height still gets a range of one, so that coordinate is 0. The braces
// make x be drawn before y; as function arguments the order would be open, and a seed might give
// different points.
QPoint InputEngine::drawPoint(const QWidget *widget)
{
    return {int(m_random.bounded(qMax(1, widget->width()))),
        int(m_random.bounded(qMax(1, widget->height())))};
}

QString InputEngine::mouseEvent()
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
    // A held button narrows the draw to 60 to 79: up to 69 it is a release, from 70 a
    // double-click, which becomes a move further down. So half of these steps let the button go.
    const int r = m_held & button ? 60 + int(m_random.bounded(20)) : int(m_random.bounded(100));
    QTest::MouseAction action = drawn(mouseShares, r);
    // A release goes where the press went, as the window system keeps the mouse grab.
    if (action == QTest::MouseRelease && !(m_held & button))
        action = QTest::MouseMove;
    const bool pressing = action == QTest::MouseClick || action == QTest::MousePress
        || action == QTest::MouseDClick;
    if (pressing) {
        // The point decides, not the target: the screen itself may be the target while the end
        // button lies under the point. Pressing that button is left to pressEnd().
        QWidget *window = target->window();
        if (isEndButton(window->childAt(Play::windowPoint(target, local))))
            action = QTest::MouseMove;
    }
    if (pressing && (m_held & button))
        action = QTest::MouseMove; // a button is pressed once before it is released

    // Indexed by the value of QTest::MouseAction, so the order has to be that of the enum.
    static const char *const names[] = {"press", "release", "click", "double-click", "move"};
    // Put together before the event is sent, since the event may close or delete the target.
    const QString what = QStringLiteral("%1 %2 on %3 at %4,%5")
                             .arg(QLatin1String(names[action]), QLatin1String(buttonName(button)),
                                 Play::describe(target))
                             .arg(local.x())
                             .arg(local.y());
    Play::mouse(action, target, button, local);
    // A click or double-click lets go by itself, so m_held follows single presses and releases.
    if (action == QTest::MousePress)
        m_held |= button;
    else if (action == QTest::MouseRelease)
        m_held &= ~Qt::MouseButtons(button);
    return what;
}

// Keys go to the window that has the keyboard, which passes them to its focus widget.
QWindow *InputEngine::keyWindow() const
{
    // Qt reports no focus window while none is active; the keys then go to the drill screen.
    if (QWindow *focus = QGuiApplication::focusWindow())
        return focus;
    return screen()->windowHandle();
}

QString InputEngine::keyEvent()
{
    QWindow *window = keyWindow();
    const QString to = QStringLiteral(" to %1").arg(window->objectName());
    if (m_random.bounded(3) != 0) {
        // Each place in the string is equally likely, so digits, which are listed twice, come
        // twice as often.
        const QChar c = typedCharacters.at(int(m_random.bounded(int(typedCharacters.size()))));
        // Kana and full-width characters are outside ASCII, so they are sent as the text of an
        // event with an unknown key.
        if (c.unicode() < 0x80)
            QTest::keyClick(window, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
        return QStringLiteral("type \"%1\"").arg(c) + to;
    }
    const SpecialKey &key = specialKeys[m_random.bounded(int(std::size(specialKeys)))];
    // Now and then a key is only pressed, or only let go: a held Space presses a button down.
    const int r = int(m_random.bounded(10));
    // One in ten is a press alone, one in ten a release alone, the rest are full clicks.
    const QTest::KeyAction action = r == 0 ? QTest::Press : r == 1 ? QTest::Release : QTest::Click;
    keyEventWithModifiers(action, window, key.key, key.modifiers);
    const char *how = action == QTest::Press ? "press"
        : action == QTest::Release           ? "release"
                                             : "key";
    return QStringLiteral("%1 %2").arg(
               QLatin1String(how), QKeySequence(key.key | key.modifiers).toString())
        + to;
}

QString InputEngine::navigate()
{
    // In the order the screen made them, so that one seed plays one game.
    const QStringList names = moveButtons(screen()->screen());
    QList<QPushButton *> moves;
    const QList<QPushButton *> buttons = screen()->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (names.contains(button->objectName()))
            moves.append(button);
    }
    // The screen must have at least one of the named buttons, as at() does not allow an empty
    // list.
    QPushButton *button = moves.at(int(m_random.bounded(int(moves.size()))));
    // Read before the click, which may replace the screen and its buttons.
    const QString what
        = QStringLiteral("click %1 (%2)").arg(Play::describe(button), button->text());
    // Four in ten of these clicks use the right or middle button, which a push button ignores by
    // default.
    Play::click(button, drawButton());
    return what;
}

QString InputEngine::pressEnd()
{
    QPushButton *end = endButton();
    // Form6 has no end button: the step sends nothing but still reports itself.
    if (!end)
        return QStringLiteral("no 終わる on %1").arg(Play::describe(screen()));
    const QString what = QStringLiteral("click %1 (終わる)").arg(Play::describe(end));
    Play::click(end);
    return what;
}

void InputEngine::stop()
{
    if (!m_shell || !m_shell->currentScreen())
        return;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (m_held & button) {
            // Looked up again for each button, so the release goes to the screen that is current
            // by then, not to the widget that was pressed.
            QWidget *title = screen()->controls().widget(QStringLiteral("Label5"));
            Play::mouse(QTest::MouseRelease, title, button, title->rect().center());
        }
    }
    m_held = {};
    // Menus can be nested, so Escape is repeated; the limit of five keeps a popup that ignores it
    // from holding the loop forever.
    for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i)
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
}
