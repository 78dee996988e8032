#pragma once

class QString;
class QVariant;
class QWidget;

// What a screen reader is told beyond what Qt 6.4 tells it: announcements, the visibility of a
// widget, windows as frames. The drill program and the browser helper both use it. Checked with
// Orca 43 over AT-SPI (scripts/manual/orca-check.sh).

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

// Has a screen reader speak `words` now, without anything on screen changing: they become
// the description of the widget that has the focus (Orca speaks a change there, and Qt 6.4 has
// no announcement) until the focus comes back to it. Without a focus widget in `window`
// nothing is said.
void announce(QWidget *window, const QString &words);

// Qt reads a window that is a plain QWidget as a "filler"; from this call on it is a frame,
// named by its accessible name or its title, which Orca's read-title key tells. Qt keeps one
// copy of the factory however often it is installed.
void readWindowsAsFrames();
