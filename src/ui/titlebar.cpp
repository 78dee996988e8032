#include "ui/titlebar.h"

#include "ui/x11.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <array>
#include <xcb/xcb.h>

namespace TitleBar {

namespace {

// _MOTIF_WM_HINTS, as every X11 window manager reads it.
enum : quint32 {
    hasFunctions = 1 << 0,
    hasDecorations = 1 << 1,
    functionResize = 1 << 1,
    functionMove = 1 << 2,
    decorationBorder = 1 << 1,
    decorationTitle = 1 << 3,
};

constexpr char unframedProperty[] = "_piyomaru_unframed";

void writeHints(QWidget *window)
{
    // A window whose native window is being destroyed has no id left to write to.
    xcb_connection_t *connection = X11::connection();
    if (!connection || !window->internalWinId())
        return;
    const xcb_atom_t atom = X11::atom("_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;
    // The functions stay those Qt asks for; the decorations are named, so that no button or
    // menu is left to the window manager's taste.
    const quint32 decorations
        = window->property(unframedProperty).toBool() ? 0 : decorationBorder | decorationTitle;
    const std::array<quint32, 5> hints {
        hasFunctions | hasDecorations, functionMove | functionResize, decorations, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()),
        atom, atom, 32, hints.size(), hints.data());
    xcb_flush(connection);
}

// Qt writes its own hints whenever it makes the native window; the window manager reads them
// when the window is mapped, which follows the show event.
class CaptionOnly : public QObject
{
public:
    explicit CaptionOnly(QWidget *widget)
        : QObject(widget)
        , m_widget(widget)
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget
            && (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange))
            writeHints(m_widget);
        return false;
    }

private:
    QWidget *m_widget;
};

} // namespace

void askForCaptionOnly(QWidget *window)
{
    new CaptionOnly(window);
}

void setFramed(QWidget *window, bool framed)
{
    if (window->property(unframedProperty).toBool() == !framed)
        return;
    window->setProperty(unframedProperty, !framed);
    writeHints(window);
}

} // namespace TitleBar
