/*
 * Records the direct child widgets of a window, carries that record as one line of text, and
 * rebuilds a window of stock Qt widgets from it. The text has three levels of separator: '|'
 * between windows, ';' between the records of one window, ',' between the fields of a record.
 * Titles, captions and fonts are percent-encoded so that they can hold none of these. Writer and
 * reader share the field order and the numeric values of the kinds, so both sides must change
 * together.
 */
#include "census.h"

#include "ui/linewidget.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QUrl>

namespace {

// Starts as Other with an empty text and is refined by the first cast that succeeds; lines and
// unrecognised widgets keep the empty text. isHidden() rather than !isVisible() is used because
// children of a window not yet shown are invisible without being hidden.
Census::Item itemOf(const QWidget *widget)
{
    Census::Item item {Census::Other, widget->geometry(), widget->isHidden(), {}, widget->font()};
    if (auto *edit = qobject_cast<const QLineEdit *>(widget)) {
        item.kind = Census::LineEdit;
        item.text = edit->text();
    } else if (auto *label = qobject_cast<const QLabel *>(widget)) {
        item.kind = Census::Label;
        item.text = label->text();
    } else if (auto *button = qobject_cast<const QPushButton *>(widget)) {
        item.kind = Census::PushButton;
        item.text = button->text();
    } else if (auto *box = qobject_cast<const QGroupBox *>(widget)) {
        item.kind = Census::GroupBox;
        item.text = box->title();
    } else if (qobject_cast<const LineWidget *>(widget)) {
        item.kind = Census::Line;
    }
    return item;
}

// Only ASCII letters, digits, "-._~" and "%" remain, so "a,b" becomes "a%2Cb", and going through
// Latin-1 loses nothing, Japanese included.
QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString decoded(const QString &text)
{
    return QUrl::fromPercentEncoding(text.toLatin1());
}

} // namespace

Census Census::of(const QWidget *window)
{
    Census census {window->windowTitle(), window->size(), window->font(), {}};
    // children() is in stacking order, bottom first.
    for (const QObject *child : window->children()) {
        // Layouts, timers and other plain objects are children too and are passed over. Widgets
        // nested inside a child are not visited.
        if (child->isWidgetType())
            census.items.append(itemOf(static_cast<const QWidget *>(child)));
    }
    return census;
}

int Census::count(Kind kind) const
{
    return int(std::count_if(
        items.begin(), items.end(), [kind](const Item &item) { return item.kind == kind; }));
}

const char *Census::kindName(Kind kind)
{
    switch (kind) {
    case LineEdit:
        return "QLineEdit";
    case Label:
        return "QLabel";
    case PushButton:
        return "QPushButton";
    case GroupBox:
        return "QGroupBox";
    case Line:
        return "line";
    case Other:
    case KindCount:
        break;
    }
    return "QWidget";
}

QString Census::toString() const
{
    // Joined rather than filled in with arg(): the percent-encoded texts are full of "%8"s.
    const auto joined = [](const QStringList &fields) { return fields.join(QLatin1Char(',')); };
    // The first record describes the window itself: title, width, height, font.
    QStringList parts {joined({encoded(title), QString::number(size.width()),
        QString::number(size.height()), encoded(font.toString())})};
    for (const Item &item : items) {
        parts << joined({QString::number(int(item.kind)), QString::number(item.geometry.x()),
            QString::number(item.geometry.y()), QString::number(item.geometry.width()),
            QString::number(item.geometry.height()), QString::number(int(item.hidden)),
            encoded(item.text), encoded(item.font.toString())});
    }
    return parts.join(QLatin1Char(';'));
}

Census Census::fromString(const QString &text)
{
    Census census;
    const QStringList parts = text.split(QLatin1Char(';'));
    // value() yields an empty string for a missing field and toInt() then yields 0, so an empty
    // text gives an empty title, a 0 by 0 size and no items.
    const QStringList head = parts.value(0).split(QLatin1Char(','));
    census.title = decoded(head.value(0));
    census.size = QSize(head.value(1).toInt(), head.value(2).toInt());
    census.font.fromString(decoded(head.value(3)));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringList f = parts[i].split(QLatin1Char(','));
        // A record with any other number of fields is dropped, and the rest are still read.
        if (f.size() != 8)
            continue;
        QFont font;
        font.fromString(decoded(f[7]));
        // The kind is clamped before the cast, so 9 becomes Other and KindCount never comes out of
        // a text.
        census.items.append({Kind(qBound(0, f[0].toInt(), int(Other))),
            QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt()), f[5].toInt() != 0,
            decoded(f[6]), font});
    }
    return census;
}

// The caller owns the window, which is returned unshown, and the window owns its children. Items
// are created in list order, each on top of those before it, which restores the recorded stacking.
std::unique_ptr<QWidget> Census::buildPlainWindow(FontChoice fonts) const
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(title);
    window->resize(size);
    if (fonts == ScreenFonts)
        window->setFont(font);
    for (const Item &item : items) {
        QWidget *widget = nullptr;
        switch (item.kind) {
        case LineEdit:
            widget = new QLineEdit(item.text, window.get());
            break;
        case Label:
            widget = new QLabel(item.text, window.get());
            break;
        case PushButton:
            widget = new QPushButton(item.text, window.get());
            break;
        case GroupBox:
            widget = new QGroupBox(item.text, window.get());
            break;
        case Line: {
            auto *line = new QFrame(window.get());
            const QRect g = item.geometry;
            // The longer side decides the direction: 200 by 2 gives a horizontal line, 2 by 200 a
            // vertical one, and a square counts as horizontal.
            line->setFrameShape(g.width() >= g.height() ? QFrame::HLine : QFrame::VLine);
            widget = line;
            break;
        }
        case Other:
        case KindCount:
            widget = new QWidget(window.get());
            break;
        }
        widget->setGeometry(item.geometry);
        // A widget whose font equals the window's inherits it from the parent, so no font is set
        // on it.
        if (fonts == ScreenFonts && item.font != font)
            widget->setFont(item.font);
        // Children not explicitly hidden appear together with the window when it is shown.
        if (item.hidden)
            widget->setVisible(false);
    }
    return window;
}

QString censusListToString(const QList<Census> &list)
{
    QStringList parts;
    for (const Census &census : list)
        parts << census.toString();
    return parts.join(QLatin1Char('|'));
}

QList<Census> censusListFromString(const QString &text)
{
    QList<Census> list;
    // Skipping empty parts makes an empty text an empty list instead of a list with one blank
    // census.
    for (const QString &part : text.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        list << Census::fromString(part);
    return list;
}
