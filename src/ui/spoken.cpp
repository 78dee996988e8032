#include "ui/spoken.h"

#include "ui/assistive.h"
#include "ui/label.h"
#include "ui/registry.h"

#include <QAccessibleWidget>

namespace {

QString filled(const char *text, int unit)
{
    return Registry::instance().spokenWords(text, unit);
}

// A label read by what it shows, worked out afresh on every question, so it can never fall
// behind a tick or a grading. The words are kept off the label's accessibleName on purpose:
// a label with a name of its own no longer tells the client that its text has changed.
class SpokenLabel : public QAccessibleWidget
{
public:
    SpokenLabel(QWidget *widget, Spoken::Reading reading)
        : QAccessibleWidget(
            widget, reading == Spoken::Silent ? QAccessible::NoRole : QAccessible::StaticText)
        , m_reading(reading)
    { }
    explicit SpokenLabel(Label *label)
        : SpokenLabel(label, label->reading())
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (m_reading == Spoken::Silent)
            state.invisible = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (m_reading == Spoken::Silent)
            return {};
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const auto *label = static_cast<const Label *>(widget());
        QString shown = label->text();
        const QString &words = label->spokenWords();
        if (m_reading == Spoken::Mark) {
            if (shown.isEmpty())
                return {};
            if (shown == Marks::right)
                shown = QStringLiteral("せいかい");
            else if (shown == Marks::wrong)
                shown = QStringLiteral("まちがい");
        }
        return shown.isEmpty() ? words : words + QLatin1Char(' ') + shown;
    }

private:
    Spoken::Reading m_reading;
};

QAccessibleInterface *spokenReadings(const QString &className, QObject *object)
{
    if (className == QLatin1String("Cell"))
        return textFieldInterface(static_cast<QWidget *>(object));
    if (className == QLatin1String("HoldButton"))
        return holdButtonInterface(static_cast<QWidget *>(object));
    // Lines are drawing, not controls: a reader that stopped at each would say nothing useful
    // twenty times per screen.
    if (className == QLatin1String("LineWidget"))
        return new SpokenLabel(static_cast<QWidget *>(object), Spoken::Silent);
    if (className != QLatin1String("Label"))
        return nullptr;
    auto *label = static_cast<Label *>(object);
    const Spoken::Reading reading = label->reading();
    if (reading == Spoken::Caption || reading == Spoken::Name)
        return nullptr;
    return new SpokenLabel(label);
}

} // namespace

void applySpoken(QWidget *widget, const Spoken &spoken, int unit)
{
    // The reading comes first: a name or description set makes Qt build the interface.
    if (spoken.reading != Spoken::Caption && spoken.reading != Spoken::Name) {
        auto *label = qobject_cast<Label *>(widget);
        Q_ASSERT_X(label, "applySpoken", "only a label follows its text or keeps silent");
        if (label)
            label->setReading(spoken.reading, filled(spoken.words, unit));
    }
    if (spoken.reading == Spoken::Name)
        widget->setAccessibleName(filled(spoken.words, unit));
    if (*spoken.description)
        widget->setAccessibleDescription(filled(spoken.description, unit));
}

void installSpokenReadings()
{
    readWindowsAsFrames();
    QAccessible::installFactory(&spokenReadings);
    static const bool sifted = [] {
        siftCellNews();
        return true;
    }();
    Q_UNUSED(sifted);
}
