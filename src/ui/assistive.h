#pragma once

class QAccessibleInterface;
class QString;
class QVariant;
class QWidget;

// What Qt 6.4 leaves out for assistive technology, made good in one place. Each of these was
// checked with Orca 43 over AT-SPI (scripts/manual/orca-check.sh).

// A text field's interface whose text attributes span the whole text: Qt's own reports an
// empty range, and Orca then drops the text, so a cell holding "6" is read by its name only.
QAccessibleInterface *textFieldInterface(QWidget *field);

// From now on a cell without the focus tells no client of its caret or selection, which it
// keeps only for the keypad. Events go on to the update handler installed before, if any,
// else to the platform. Every window calls it; once is enough.
void siftCellNews();

// A HoldButton's interface whose press action holds it (HoldButton::holdForAssistiveTechnology);
// Qt's would click it, which a hold-to-show button ignores.
QAccessibleInterface *holdButtonInterface(QWidget *button);

// Tells every client that `widget` became visible or invisible. On show Qt reports only
// "showing", so a client that met the widget hidden goes on skipping it.
void tellShown(QWidget *widget, bool shown);

// Where the AT-SPI object events that Qt 6.4's bridge leaves out or garbles go: by default onto
// the bridge's own bus connection, when a client listens. A test puts a recorder in its place.
// `member` is the event ("StateChanged", "PropertyChange"), `kind` its detail ("visible",
// "accessible-description"). Returns the sink it replaces.
using ObjectEventSink = void (*)(
    QWidget *widget, const QString &member, const QString &kind, int detail, const QVariant &data);
ObjectEventSink setObjectEventSink(ObjectEventSink sink);

// The name a screen reader gives `widget`.
QString spokenName(QWidget *widget);

// Has a screen reader speak `words` now, without anything on screen changing: they become
// the description of the widget that has the focus (Orca speaks a change there, and Qt 6.4 has
// no announcement) until the focus comes back to it. Without a focus widget in `window`
// nothing is said.
void announce(QWidget *window, const QString &words);
