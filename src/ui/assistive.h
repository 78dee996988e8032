#pragma once

#include "ui/announce.h"

class QAccessibleInterface;
class QString;
class QWidget;

// What Qt 6.4 leaves out for assistive technology on the drill screens' controls. Each was
// checked with Orca 43 over AT-SPI (scripts/manual/orca-check.sh).

// A text field's interface whose text attributes span the whole text: Qt's own reports an
// empty range, and Orca then drops the text, so a cell holding "6" is read by its name only.
QAccessibleInterface *textFieldInterface(QWidget *field);

// From now on a cell tells a client of its caret or selection only once the client knows it
// has the focus: not of the selection it keeps for the keypad while another control has the
// focus, nor of the caret QLineEdit moves while the focus arrives. Events go on to the update
// handler installed before, if any, else to the platform. Every window calls it; once is
// enough.
void siftCellNews();

// A HoldButton's interface whose press action holds it (HoldButton::holdForAssistiveTechnology);
// Qt's would click it, which a hold-to-show button ignores.
QAccessibleInterface *holdButtonInterface(QWidget *button);

// The name a screen reader gives `widget`.
QString spokenName(QWidget *widget);
