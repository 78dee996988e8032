#include "ui/controltable.h"

#include "ui/button.h"
#include "ui/cell.h"
#include "ui/designpalette.h"
#include "ui/enterkey.h"
#include "ui/holdbutton.h"
#include "ui/label.h"
#include "ui/linewidget.h"
#include "ui/titlebar.h"
#include "ui/twips.h"
#include "ui/window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <charconv>
#include <utility>

namespace {

Qt::Alignment alignment(Align align, Qt::Alignment vertical)
{
    switch (align) {
    case Align::Center:
        return Qt::AlignHCenter | vertical;
    case Align::Right:
        return Qt::AlignRight | vertical;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft | vertical;
}

// Applies a look to a control that paints its background colour itself (`paint`): the colour
// goes to the control, the rest through applyLook.
template <class Widget>
void applyLookPainting(Widget *widget, Look look, void (Widget::*paint)(const QColor &))
{
    if (look.background != defaultColour)
        (widget->*paint)(QColor::fromRgb(std::exchange(look.background, defaultColour)));
    applyLook(widget, look);
}

QWidget *create(
    QWidget *window, const Control &row, const QString &name, Origin origin, int unit = 0)
{
    const QString caption = QString::fromUtf8(row.caption);
    const QRect place = Twips::rect(origin.x + row.left, origin.y + row.top, row.width, row.height);
    QWidget *widget = nullptr;
    switch (row.kind) {
    case Control::Label: {
        auto *label = new ::Label(window);
        // The look comes before any text, which is then laid out once, in its own font.
        applyLookPainting(label, row.look, &::Label::setBackground);
        // Qt builds a label's accessible interface the first time its text is set and keeps
        // that one, so the label must know how it is read before it gets its caption.
        applySpoken(label, row.spoken, unit);
        label->setText(caption);
        label->setAlignment(alignment(row.look.align, Qt::AlignTop));
        // Text starts right at the edge and wraps to the label's width, as on a printed
        // worksheet; QLabel would otherwise indent a framed text by half an "x".
        label->setIndent(0);
        label->setWordWrap(true);
        if (row.look.border) {
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setLineWidth(1);
        }
        widget = label;
        break;
    }
    case Control::Cell: {
        auto *cell = new ::Cell(window);
        applyLook(cell, row.look);
        // A new cell is empty already, and setting it empty again still runs the whole edit
        // machinery (cursor, undo, input method) of every cell on every screen built.
        if (!caption.isEmpty())
            cell->setText(caption);
        if (row.look.maxLength > 0)
            cell->setCharacterLimit(row.look.maxLength);
        cell->setAlignment(alignment(row.look.align, Qt::AlignVCenter));
        widget = cell;
        break;
    }
    case Control::Button:
    case Control::HoldButton:
    case Control::KeyButton: {
        auto *button
            = row.kind == Control::HoldButton ? new ::HoldButton(window) : new ::Button(window);
        applyLookPainting(button, row.look, &::Button::setFace);
        button->setText(caption);
        // A keypad key must leave the focus, and with it the caret and selection, in the cell.
        if (row.kind == Control::KeyButton)
            button->setFocusPolicy(Qt::NoFocus);
        widget = button;
        break;
    }
    case Control::Frame: {
        auto *frame = new QGroupBox(window);
        applyLook(frame, row.look);
        frame->setTitle(caption);
        widget = frame;
        break;
    }
    case Control::Line: {
        const QColor colour
            = row.look.text != defaultColour ? QColor::fromRgb(row.look.text) : QColor(Qt::black);
        auto *line = new LineWidget(Twips::point(origin.x + row.left, origin.y + row.top),
            Twips::point(origin.x + row.width, origin.y + row.height), row.look.lineWidth, colour,
            row.look.dotted, window);
        line->setObjectName(name);
        line->lower();
        return line;
    }
    }
    widget->setObjectName(name);
    widget->setGeometry(place);
    if (row.kind != Control::Label)
        applySpoken(widget, row.spoken, unit);
    if (row.look.hidden)
        widget->setVisible(false);
    // Frames are drawn behind the buttons that lie inside them.
    if (row.kind == Control::Frame)
        widget->lower();
    return widget;
}

// Both names are made for every control of every screen built.
QString joinedName(
    QLatin1String prefix, int number, QLatin1String open = {}, QLatin1String close = {})
{
    char digits[12];
    const char *end = std::to_chars(digits, std::end(digits), number).ptr;
    return prefix + open + QLatin1String(digits, end) + close;
}

} // namespace

template <class T> T *Controls::find(const QString &name) const
{
    T *found = qobject_cast<T *>(m_byName.value(name));
    if (!found) {
        m_unresolved.append(name);
        const QWidget *window = m_byName.isEmpty() ? nullptr : m_byName.cbegin().value()->window();
        qCritical("%s: no %s is named \"%s\"", window ? qPrintable(window->objectName()) : "",
            T::staticMetaObject.className(), qPrintable(name));
    }
    return found;
}

QWidget *Controls::widget(const QString &name) const
{
    return find<QWidget>(name);
}

Cell *Controls::cell(const QString &name) const
{
    return find<::Cell>(name);
}

QLabel *Controls::label(const QString &name) const
{
    return find<QLabel>(name);
}

QPushButton *Controls::button(const QString &name) const
{
    return find<QPushButton>(name);
}

HoldButton *Controls::holdButton(const QString &name) const
{
    return find<::HoldButton>(name);
}

QString elementName(const char *arrayName, int index)
{
    return joinedName(QLatin1String(arrayName), index, QLatin1String("("), QLatin1String(")"));
}

QString cellName(int number)
{
    return joinedName(QLatin1String("Text"), number);
}

void setUpWindow(QWidget *window, const WindowSpec &design, bool controlBox)
{
    window->setObjectName(QLatin1String(design.name));
    window->setWindowTitle(QString::fromUtf8(design.caption));
    if (*design.spokenCaption)
        window->setAccessibleName(QString::fromUtf8(design.spokenCaption));
    window->setFixedSize(Twips::size(design.width, design.height));
    window->setFont(Fonts::windowDefault());
    // Every control inherits the whole palette from its window, whatever the desktop's theme.
    window->setPalette(designPalette());
    applyLook(window, Look {.background = design.background});
    keepDesignPalettes(window);
    installSpokenReadings();
    EnterKey::pressesFocusedButton(window);
    if (!controlBox) {
        window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        TitleBar::askForCaptionOnly(window);
        Window::keepDesignSize(window);
    }
}

void buildControls(QWidget *window, Controls &controls, std::span<const Control> rows)
{
    for (const Control &row : rows)
        controls.add(create(window, row, QString::fromLatin1(row.name), {0, 0}));
}

void buildUnits(QWidget *window, Controls &controls, std::span<const Control> rows,
    std::span<const Origin> origins, std::span<const int> cellNumbers)
{
    auto number = cellNumbers.begin();
    for (int i = 0; i < int(origins.size()); ++i) {
        for (const Control &row : rows) {
            QString name;
            if (row.name[0] != '\0')
                name = elementName(row.name, i);
            else if (number != cellNumbers.end())
                name = cellName(*number++);
            controls.add(create(window, row, name, origins[i], i + 1));
        }
    }
}
