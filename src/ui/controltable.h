#pragma once

#include "ui/look.h"
#include "ui/spoken.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <span>

class Cell;
class QLabel;
class QPushButton;
class HoldButton;
class LineWidget;
class QGroupBox;

// One row of a screen's control table, as the design lists it: kind, name, place and size in
// twips, caption, look; then what assistive technology says for it. For a line the four numbers
// are its end points (x1, y1) and (x2, y2).
struct Control
{
    enum Kind { Label, Cell, Button, HoldButton, KeyButton, Line, Frame };

    Kind kind;
    const char *name;
    int left;
    int top;
    int width;
    int height;
    const char *caption = "";
    Look look = {};
    Spoken spoken = {};
};

// Where a repeated problem unit stands; unit tables give their places relative to it.
struct Origin
{
    int x;
    int y;
};

// A window of the design: objectName (its class name), caption, client area, background, and
// the caption as a screen reader says it when that differs.
struct WindowSpec
{
    const char *name;
    const char *caption;
    int width;
    int height;
    Rgb background;
    const char *spokenCaption = "";
};

// The controls of one window by objectName. Control-array elements are named "Label8(3)".
class Controls
{
public:
    QWidget *widget(const QString &name) const;
    ::Cell *cell(const QString &name) const;
    QLabel *label(const QString &name) const;
    QPushButton *button(const QString &name) const;
    ::HoldButton *holdButton(const QString &name) const;

    void add(QWidget *widget) { m_byName.insert(widget->objectName(), widget); }

    // Every name asked for that no control of the asked kind answers to. A screen looks its
    // names up once, while it is built, so a misspelt name shows here and not at some click;
    // each is logged as well, for a screen that needs the control at once and does not live on.
    const QStringList &unresolved() const { return m_unresolved; }

private:
    template <class T> T *find(const QString &name) const;

    QHash<QString, QWidget *> m_byName;
    mutable QStringList m_unresolved;
};

// The name of element `index` of a control array.
QString elementName(const char *arrayName, int index);
// The name of answer cell `number`: "Text<number>".
QString cellName(int number);

// Sets a window up as the design gives it: name, caption, client size, background, the
// windows' default font, and a title bar without a control box when `controlBox` is false.
// Enter presses its focused button, as Space does.
void setUpWindow(QWidget *window, const WindowSpec &design, bool controlBox = false);

// Creates the table's controls on `window`, in table order (later rows lie on top), and
// registers them in `controls`.
void buildControls(QWidget *window, Controls &controls, std::span<const Control> rows);

// Creates a problem unit's table at every origin. Element i of the unit stands at origins[i]
// and its controls are the array elements `name(i)`, except the rows without a name: those
// are the unit's answer cells, named "Text<n>" by their cell numbers, which `cellNumbers`
// lists unit by unit in the order of those rows. Unit i's spoken words read "%1" as i + 1.
void buildUnits(QWidget *window, Controls &controls, std::span<const Control> rows,
    std::span<const Origin> origins, std::span<const int> cellNumbers = {});
