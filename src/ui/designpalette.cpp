#include "ui/designpalette.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QWidget>

#include <iterator>

namespace {

struct RoleColours
{
    QPalette::ColorRole role;
    QRgb enabled; // the active and the inactive group
    QRgb disabled;
};

// clang-format off
constexpr RoleColours roles[] = {
    { QPalette::WindowText,      0xff000000, 0xffbebebe },
    { QPalette::Button,          0xffefefef, 0xffefefef },
    { QPalette::Light,           0xffffffff, 0xffffffff },
    { QPalette::Midlight,        0xffcacaca, 0xffcacaca },
    { QPalette::Dark,            0xff9f9f9f, 0xffbebebe },
    { QPalette::Mid,             0xffb8b8b8, 0xffb8b8b8 },
    { QPalette::Text,            0xff000000, 0xffbebebe },
    { QPalette::BrightText,      0xffffffff, 0xffffffff },
    { QPalette::ButtonText,      0xff000000, 0xffbebebe },
    { QPalette::Base,            0xffffffff, 0xffefefef },
    { QPalette::Window,          0xffefefef, 0xffefefef },
    { QPalette::Shadow,          0xff767676, 0xffb1b1b1 },
    { QPalette::Highlight,       0xff308cc6, 0xff919191 },
    { QPalette::HighlightedText, 0xffffffff, 0xffffffff },
    { QPalette::Link,            0xff0000ff, 0xff0000ff },
    { QPalette::LinkVisited,     0xffff00ff, 0xffff00ff },
    { QPalette::AlternateBase,   0xfff7f7f7, 0xfff7f7f7 },
    { QPalette::NoRole,          0xff000000, 0xff000000 },
    { QPalette::ToolTipBase,     0xffffffdc, 0xffffffdc },
    { QPalette::ToolTipText,     0xff000000, 0xff000000 },
    { QPalette::PlaceholderText, 0x80000000, 0x80000000 },
};
// clang-format on
static_assert(std::size(roles) == QPalette::NColorRoles);

QPalette made()
{
    // The active and the inactive group hold one brush, not two equal ones: each widget of a
    // window compares the two groups when the window is activated, and equal brushes are only
    // found equal quickly when they are the same. A brush is only replaced by an unequal one,
    // hence the empty brush first.
    QPalette palette;
    for (const RoleColours &colours : roles) {
        palette.setBrush(QPalette::All, colours.role, QBrush(Qt::NoBrush));
        palette.setColor(QPalette::All, colours.role, QColor::fromRgba(colours.enabled));
        palette.setColor(QPalette::Disabled, colours.role, QColor::fromRgba(colours.disabled));
    }
    return palette;
}

class PaletteKeeper : public QObject
{
public:
    explicit PaletteKeeper(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || m_restoring)
            return false;
        switch (event->type()) {
        case QEvent::Polish:
            if (!m_noted)
                note();
            break;
        case QEvent::ThemeChange:
        case QEvent::PaletteChange:
            // The desktop goes on to the other widgets after this one; the palettes go back
            // once it has done, or before the window paints, whichever comes first.
            if (m_noted && !m_due) {
                m_due = true;
                QMetaObject::invokeMethod(this, &PaletteKeeper::restore, Qt::QueuedConnection);
            }
            break;
        case QEvent::StyleChange:
            if (!m_styleDue && !hasDesignStyle()) {
                m_styleDue = true;
                QMetaObject::invokeMethod(this, &PaletteKeeper::restoreStyle, Qt::QueuedConnection);
            }
            break;
        case QEvent::UpdateRequest:
            restoreStyle();
            if (m_due)
                restore();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Before the window is first shown no cell has hidden a kept selection by its palette yet;
    // a cell hides it again itself under whatever palette it is given later.
    void note()
    {
        m_noted = true;
        m_windowPalette = m_window->palette();
        for (QWidget *widget : m_window->findChildren<QWidget *>()) {
            if (widget->testAttribute(Qt::WA_SetPalette))
                m_palettes.append({widget, widget->palette()});
        }
    }

    void restore()
    {
        if (!m_due)
            return;
        m_due = false;
        m_restoring = true;
        m_window->setPalette(m_windowPalette);
        const QList<QWidget *> widgets = m_window->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            const auto kept = std::find_if(m_palettes.cbegin(), m_palettes.cend(),
                [widget](const auto &noted) { return noted.first == widget; });
            if (kept != m_palettes.cend())
                widget->setPalette(kept->second);
            else if (widget->testAttribute(Qt::WA_SetPalette))
                widget->setPalette(QPalette());
        }
        m_restoring = false;
    }

    static bool hasDesignStyle()
    {
        return QApplication::style()->name().compare(
                   QLatin1String(designStyle), Qt::CaseInsensitive)
            == 0;
    }

    // Not while the new style is being handed to the widgets: the style that is set last wins.
    void restoreStyle()
    {
        if (!std::exchange(m_styleDue, false) || hasDesignStyle())
            return;
        m_restoring = true;
        QApplication::setStyle(QLatin1String(designStyle));
        m_restoring = false;
    }

    QWidget *m_window;
    QPalette m_windowPalette;
    // The controls that have a palette of their own; the others inherit the window's.
    QList<std::pair<const QWidget *, QPalette>> m_palettes;
    bool m_noted = false;
    bool m_due = false;
    bool m_styleDue = false;
    bool m_restoring = false;
};

} // namespace

const QPalette &designPalette()
{
    static const QPalette palette = made();
    return palette;
}

void keepDesignPalettes(QWidget *window)
{
    new PaletteKeeper(window);
}
