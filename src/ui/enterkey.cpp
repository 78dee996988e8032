/*
 * Turns an Enter press that reaches the window into a click on its focused push button, through an
 * event filter that the window owns as its child.
 */
#include "ui/enterkey.h"

#include "ui/holdbutton.h"

#include <QKeyEvent>
#include <QPushButton>

namespace EnterKey {

namespace {

// A push button that does not press on Enter ignores the key, which then comes to its window.
class Presser : public QObject
{
public:
    explicit Presser(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad's Enter carries KeypadModifier, so that one is masked out; Ctrl+Enter still
        // goes on to the window.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto *button = qobject_cast<QPushButton *>(m_window->focusWidget());
        if (!button || qobject_cast<HoldButton *>(button) || !button->isEnabled()
            || !button->isVisible())
            return false;
        // Repeats of a held key are consumed without a click, so one long press clicks once.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }

private:
    QWidget *m_window;
};

} // namespace

void pressesFocusedButton(QWidget *window)
{
    new Presser(window);
}

} // namespace EnterKey
