#include "ui/netwmstate.h"

#include "ui/x11.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdlib>
#include <optional>
#include <utility>
#include <xcb/xcb.h>

namespace NetWmState {

namespace {

struct Atoms
{
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t shaded = XCB_ATOM_NONE;
    xcb_atom_t attention = XCB_ATOM_NONE;
    xcb_atom_t hidden = XCB_ATOM_NONE;
};

const Atoms &atoms()
{
    static const Atoms known {X11::atom("_NET_WM_STATE"), X11::atom("_NET_WM_STATE_SHADED"),
        X11::atom("_NET_WM_STATE_DEMANDS_ATTENTION"), X11::atom("_NET_WM_STATE_HIDDEN")};
    return known;
}

// The window's states as the window manager set them last.
QList<xcb_atom_t> states(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection,
        xcb_get_property(connection, false, window, atoms().state, XCB_ATOM_ATOM, 0, 64), nullptr);
    if (!reply)
        return {};
    const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
    const QList<xcb_atom_t> result(
        values, values + xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t)));
    std::free(reply);
    return result;
}

xcb_window_t rootOf(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// A request to the window manager to drop one state (EWMH: _NET_WM_STATE, action 0, the
// window's own application as the source).
void askToRemove(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t state)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atoms().state;
    message.data.data32[0] = 0;
    message.data.data32[1] = state;
    message.data.data32[3] = 1;
    xcb_send_event(connection, false, rootOf(connection),
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

// Reads the window's states as the window manager set them and takes back the refused ones.
// Returns the refused ones it found.
int enforce(xcb_connection_t *connection, xcb_window_t window, int refused)
{
    const Atoms &known = atoms();
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection,
        xcb_get_property(connection, false, window, known.state, XCB_ATOM_ATOM, 0, 64), nullptr);
    if (!reply)
        return 0;
    const auto *states = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const int state = states[i] == known.shaded ? Shaded
            : states[i] == known.attention          ? DemandsAttention
                                                    : 0;
        if (refused & state) {
            found |= state;
            askToRemove(connection, window, states[i]);
        }
    }
    std::free(reply);
    return found;
}

class Watcher : public QAbstractNativeEventFilter
{
public:
    static Watcher &instance()
    {
        static Watcher *watcher = [] {
            auto *w = new Watcher;
            qGuiApp->installNativeEventFilter(w);
            return w;
        }();
        return *watcher;
    }

    void watch(QWidget *widget, int refused)
    {
        for (Watched &watched : m_refused) {
            if (watched.widget == widget) {
                watched.refused |= refused;
                return;
            }
        }
        m_refused.append({widget, refused});
    }

    // Whether the window manager may have left `window` in the refused `state`. A watched
    // window is watched from before it has a native window, which starts with no state; every
    // change comes as a property notification and is read then. So only a state still seen at
    // the last reading can be left over, and asking the X server again would tell nothing new.
    bool mayBeIn(const QWidget *window, int state) const
    {
        for (const Watched &watched : m_refused) {
            if (watched.widget == window && watched.refused & state)
                return watched.readOn == window->internalWinId() && watched.seen & state;
        }
        return true;
    }

    void enforceOn(QWidget *window, int refused)
    {
        xcb_connection_t *connection = X11::connection();
        const xcb_window_t id = xcb_window_t(window->internalWinId());
        if (!connection || !id)
            return;
        const int seen = enforce(connection, id, refused);
        for (Watched &watched : m_refused) {
            if (watched.widget == window && (watched.refused & refused) == watched.refused) {
                watched.readOn = id;
                watched.seen = seen;
            }
        }
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
        xcb_connection_t *connection = X11::connection();
        if (!connection || property->atom != atoms().state
            || property->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        m_refused.removeIf([](const Watched &w) { return w.widget.isNull(); });
        for (Watched &watched : m_refused) {
            if (watched.widget->internalWinId() == property->window) {
                watched.seen = enforce(connection, property->window, watched.refused);
                watched.readOn = property->window;
            }
        }
        return false;
    }

private:
    struct Watched
    {
        QPointer<QWidget> widget;
        int refused;
        // The native window whose states were read last, and the refused ones seen then.
        xcb_window_t readOn = XCB_WINDOW_NONE;
        int seen = 0;
    };
    QList<Watched> m_refused;
};

// The name the running window manager gives itself (EWMH: _NET_WM_NAME of the window that
// _NET_SUPPORTING_WM_CHECK names); empty where none says.
QByteArray windowManagerName(xcb_connection_t *connection)
{
    QByteArray name;
    xcb_get_property_reply_t *check = xcb_get_property_reply(connection,
        xcb_get_property(connection, false, rootOf(connection),
            X11::atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    if (check && xcb_get_property_value_length(check) >= int(sizeof(xcb_window_t))) {
        const xcb_window_t wm = *static_cast<const xcb_window_t *>(xcb_get_property_value(check));
        xcb_get_property_reply_t *reply = xcb_get_property_reply(connection,
            xcb_get_property(
                connection, false, wm, X11::atom("_NET_WM_NAME"), X11::atom("UTF8_STRING"), 0, 64),
            nullptr);
        if (reply) {
            name = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                xcb_get_property_value_length(reply));
            std::free(reply);
        }
    }
    std::free(check);
    return name;
}

// Qt offers every window WM_TAKE_FOCUS; the window's WM_PROTOCOLS without it. Only KWin is told:
// it is the one that draws a minimise button for a window taking the focus, and i3 then leaves
// such a window at the size of the screen after full screen.
void dropTakeFocus(QWidget *window)
{
    xcb_connection_t *connection = X11::connection();
    if (!connection || !window->internalWinId() || windowManagerName(connection) != "KWin")
        return;
    const auto id = xcb_window_t(window->internalWinId());
    const xcb_atom_t protocols = X11::atom("WM_PROTOCOLS");
    const xcb_atom_t takeFocus = X11::atom("WM_TAKE_FOCUS");
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection,
        xcb_get_property(connection, false, id, protocols, XCB_ATOM_ATOM, 0, 32), nullptr);
    if (!reply)
        return;
    const auto *offered = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
    QList<xcb_atom_t> kept;
    for (int i = 0; i < count; ++i) {
        if (offered[i] != takeFocus)
            kept.append(offered[i]);
    }
    if (kept.size() != count) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, protocols, XCB_ATOM_ATOM, 32,
            kept.size(), kept.constData());
        xcb_flush(connection);
    }
    std::free(reply);
}

// Qt writes the protocols whenever it makes the native window; the window manager reads them
// when the window is mapped, which follows the show event.
class NoInput : public QObject
{
public:
    explicit NoInput(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
            dropTakeFocus(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void neverFocused(QWidget *window)
{
    if (X11::connection())
        new NoInput(window);
}

void refuse(QWidget *window, int refused)
{
    if (!X11::connection())
        return;
    Watcher::instance().watch(window, refused);
}

// A CARDINAL property's first value; nothing where it is not set.
std::optional<quint32> cardinal(xcb_connection_t *connection, xcb_window_t window, const char *name)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection,
        xcb_get_property(connection, false, window, X11::atom(name), XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    std::optional<quint32> value;
    if (reply && xcb_get_property_value_length(reply) >= int(sizeof(quint32)))
        value = *static_cast<const quint32 *>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}

bool minimisedForTheUser(QWidget *window)
{
    xcb_connection_t *connection = X11::connection();
    if (!connection || !window->internalWinId())
        return true;
    const auto id = xcb_window_t(window->internalWinId());
    const QList<xcb_atom_t> now = states(connection, id);
    if (now.contains(atoms().hidden))
        return true;
    if (now.contains(atoms().shaded))
        return false;
    // In doubt it is a minimise, and the drill screen comes back.
    constexpr quint32 allDesktops = 0xffffffff;
    const std::optional<quint32> desktop = cardinal(connection, id, "_NET_WM_DESKTOP");
    const std::optional<quint32> shown
        = cardinal(connection, rootOf(connection), "_NET_CURRENT_DESKTOP");
    return !desktop || !shown || *desktop == allDesktops || *desktop == *shown;
}

void unshade(QWidget *window)
{
    if (!X11::connection() || !window->internalWinId())
        return;
    Watcher &watcher = Watcher::instance();
    if (watcher.mayBeIn(window, Shaded))
        watcher.enforceOn(window, Shaded);
}

} // namespace NetWmState
