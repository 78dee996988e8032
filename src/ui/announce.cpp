#include "ui/announce.h"

#include <QAccessibleWidget>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace {

// Qt's AT-SPI bridge keeps its connection to the accessibility bus under this name. Where it
// is not connected no client listens, and there is nothing to send.
void sendOverBus(
    QWidget *widget, const QString &member, const QString &kind, int detail, const QVariant &data)
{
    if (!QAccessible::isActive())
        return;
    QDBusConnection bus(QStringLiteral("a11y"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface || !bus.isConnected())
        return;
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/")
        + QString::number(QAccessible::uniqueId(iface));
    QDBusMessage signal
        = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), member);
    signal.setArguments({kind, detail, 0, QVariant::fromValue(QDBusVariant(data)), QVariantMap()});
    bus.send(signal);
}

ObjectEventSink objectEventSink = &sendOverBus;
// Qt 6.4's bridge sends a description change with the object in place of the new text, and
// Orca, which speaks the text of the change, drops it. The text goes out as well.
void setDescription(QWidget *widget, const QString &description)
{
    widget->setAccessibleDescription(description);
    objectEventSink(widget, QStringLiteral("PropertyChange"),
        QStringLiteral("accessible-description"), 0, description);
}

// Gives the focus widget its own description back when the focus comes back to it. Not as the
// focus leaves: a screen reader would hear the change while it still follows this widget. Nor
// when only its window became active again: where showing the timer activates it for a moment
// (Qt's offscreen platform, some compositors), the focus comes straight back, and the words
// are then what the screen reader reads with it.
class Announcement : public QObject
{
public:
    Announcement(QWidget *target)
        : QObject(target)
        , m_own(target->accessibleDescription())
    {
        setObjectName(QStringLiteral("announcement"));
        target->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason) {
            setDescription(static_cast<QWidget *>(watched), m_own);
            deleteLater();
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    QString m_own;
};

// Qt reads a window that is a plain QWidget as a "filler", and a screen reader then has no
// window to tell the title of.
QAccessibleInterface *windowReading(const QString &className, QObject *object)
{
    if (className == QLatin1String("QWidget") && static_cast<QWidget *>(object)->isWindow())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

ObjectEventSink setObjectEventSink(ObjectEventSink sink)
{
    return std::exchange(objectEventSink, sink);
}

void tellShown(QWidget *widget, bool shown)
{
    QAccessible::State changed;
    changed.invisible = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
    // Qt 6.4's bridge passes on a change of "checked", "active", "enabled" and "focused" only.
    objectEventSink(widget, QStringLiteral("StateChanged"), QStringLiteral("visible"), shown, 0);
}

void announce(QWidget *window, const QString &words)
{
    QWidget *target = window->focusWidget();
    if (!target || words.isEmpty())
        return;
    if (!target->findChild<Announcement *>(
            QStringLiteral("announcement"), Qt::FindDirectChildrenOnly))
        new Announcement(target);
    // The same words again are news again: setting them tells the change anyway.
    setDescription(target, words);
}

void readWindowsAsFrames()
{
    QAccessible::installFactory(&windowReading);
}
