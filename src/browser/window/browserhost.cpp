#include "browser/window/browserhost.h"

#include "browser/browseraddresses.h"
#include "browser/browserchannel.h"
#include "browser/window/frmbrowser.h"
#include "browser/window/pagepaint.h"
#include "ui/placement.h"
#include "ui/x11.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QWebEngineView>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <functional>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// Qt's xcb platform stamps every window it maps with the latest X server time it has seen
// (_NET_WM_USER_TIME); in this process that is the last event of an earlier window, older than
// the child's press in the drill program, and a window manager that prevents focus stealing
// then maps the new window behind the drill screen. Moving Qt's clock to the press makes the
// new window, and its request to be activated, carry the press's time. Qt's clock only moves
// forward, so a stale or forged time can never make it older.
void adoptUserTime(quint32 userTime)
{
    if (userTime == 0 || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!native || !screen)
        return;
    // The native interface hands out its functions untyped; these two take (screen, time).
    using SetTime = void (*)(QScreen *, quint32);
    for (const char *name : {"setapptime", "setappusertime"}) {
        const auto untyped
            = reinterpret_cast<void (*)()>(native->nativeResourceFunctionForScreen(name));
        if (untyped)
            reinterpret_cast<SetTime>(untyped)(screen, userTime);
    }
}

void writeStartupId(QWidget *window, const QByteArray &startupId)
{
    xcb_connection_t *connection = X11::connection();
    if (!connection)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()),
        X11::atom("_NET_STARTUP_ID"), X11::atom("UTF8_STRING"), 8, startupId.size(),
        startupId.constData());
}

// The window carries the startup id itself (_NET_STARTUP_ID) from before it is mapped: Qt
// writes the id it holds on its group leader only, and takes it off again as it maps the window,
// before the window manager gets to read it. The native window the id goes on is the one made
// as the window is shown (the web view makes Qt make it anew then). Qt then tells the desktop
// that the launch is over.
class StartupIdCarrier : public QObject
{
public:
    StartupIdCarrier(QWidget *widget, const QByteArray &startupId)
        : QObject(widget)
        , m_startupId(startupId)
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::WinIdChange && widget->internalWinId())
            writeStartupId(widget, m_startupId);
        else if (event->type() == QEvent::Show)
            deleteLater();
        return false;
    }

private:
    QByteArray m_startupId;
};

void adoptStartupId(QWidget *window, const QByteArray &startupId)
{
    if (startupId.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    new StartupIdCarrier(window, startupId);
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    const auto untyped = native
        ? reinterpret_cast<void (*)()>(native->nativeResourceFunctionForIntegration("setstartupid"))
        : nullptr;
    if (untyped)
        reinterpret_cast<void (*)(const char *)>(untyped)(startupId.constData());
}

// A window manager that prevents focus stealing at its strictest (KWin's "Extreme") gives a new
// window the focus only for the user's own doing, which it cannot tell from the helper's
// mapping of a window: the window goes behind the drill screen. The window answers the child's
// press, so once it is mapped it asks to be activated as a direct user action (EWMH source 2),
// with the press's time.
void askActivation(xcb_window_t window, quint32 userTime)
{
    xcb_connection_t *connection = X11::connection();
    const xcb_atom_t activeWindow = X11::atom("_NET_ACTIVE_WINDOW");
    if (!connection || activeWindow == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = activeWindow;
    message.data.data32[0] = 2; // a direct user action
    message.data.data32[1] = userTime;
    xcb_send_event(connection, false,
        xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

// Does `then` once, when the widget's window is first exposed: mapped, and framed by the window
// manager. A filter installed later is asked first.
void onFirstExpose(QWidget *widget, std::function<void(QWindow *)> then)
{
    class Once : public QObject
    {
    public:
        Once(QWidget *widget, std::function<void(QWindow *)> then)
            : QObject(widget)
            , m_then(std::move(then))
        {
            widget->windowHandle()->installEventFilter(this);
        }

        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *window = qobject_cast<QWindow *>(watched);
            if (!window || event->type() != QEvent::Expose || !window->isExposed())
                return false;
            window->removeEventFilter(this);
            m_then(window);
            deleteLater();
            return false;
        }

    private:
        std::function<void(QWindow *)> m_then;
    };
    new Once(widget, std::move(then));
}

// Browser windows get the decoration of the first one framed.
QMargins s_knownFrame;

// The frame's place for a new window: its design place on the monitor of the drill screen whose
// button asked for it, leaving that button uncovered, inside the monitor's work area.
QRect framePlace(
    const QWidget *window, QPoint designOffset, const QMargins &frame, const QRect &keepClear)
{
    QList<Placement::Monitor> monitors;
    for (const QScreen *screen : QGuiApplication::screens()) {
        monitors.append({screen->geometry(), screen->availableGeometry(),
            screen == QGuiApplication::primaryScreen()});
    }
    const qsizetype index = keepClear.isEmpty() ? Placement::drillMonitor(monitors, QCursor::pos())
                                                : Placement::monitorOf(monitors, keepClear);
    if (index < 0)
        return window->frameGeometry();
    const Placement::Monitor &monitor = monitors[index];
    const QRect design(monitor.geometry.topLeft() + designOffset, window->size().grownBy(frame));
    // Small enough that the toolbar, the address box and some of the page still show.
    constexpr QSize smallest(240, 180);
    return Placement::clearOf(design, keepClear, monitor.workArea, smallest);
}

void applyPlace(QWidget *window, const QRect &frameRect, const QMargins &frame)
{
    window->resize(frameRect.size().shrunkBy(frame));
    if (QWindow *native = window->windowHandle(); native && native->isExposed())
        native->setFramePosition(frameRect.topLeft());
    else
        window->move(frameRect.topLeft());
}

// Places the window again once the window manager has framed it: its frame may differ from the
// one guessed.
void placeOnceFramed(QWidget *widget, QPoint designOffset, const QRect &keepClear)
{
    onFirstExpose(widget, [widget, designOffset, keepClear](QWindow *window) {
        const QMargins frame = window->frameMargins();
        if (frame == s_knownFrame)
            return;
        s_knownFrame = frame;
        applyPlace(widget, framePlace(widget, designOffset, frame, keepClear), frame);
    });
}

}

BrowserHost::BrowserHost(int input, int output, QObject *parent)
    : QObject(parent)
    , m_inputFd(input)
{
    m_output.open(output, QIODevice::WriteOnly | QIODevice::Unbuffered);
    m_input = new QSocketNotifier(input, QSocketNotifier::Read, this);
    connect(m_input, &QSocketNotifier::activated, this, &BrowserHost::readCommands);
}

BrowserHost::~BrowserHost()
{
    // A window whose page still had a dialog running when the end came refused to close; the
    // event loops are gone now, and its page with them must go before the engine does.
    const QList<OpenWindow> windows = std::exchange(m_windows, {});
    for (const OpenWindow &open : windows) {
        disconnect(open.window, nullptr, this, nullptr);
        delete open.window;
    }
}

void BrowserHost::open(const BrowserChannel::Open &command)
{
    const quint32 userTime = command.userTime;
    const QRect &keepClear = command.keepClear;
    adoptUserTime(userTime);
    // Past the windows normal use ever opens, a press brings the newest one back instead: each
    // window costs its page's renderer, and a hundred presses would fill a family computer's
    // memory.
    if (m_windows.size() >= maxWindows) {
        FrmBrowser *newest = m_windows.last().window;
        if (newest->isMinimized())
            newest->showNormal();
        newest->raise();
        newest->activateWindow();
        return;
    }
    auto *window = new FrmBrowser;
    const QPoint designOffset = window->pos();
    applyPlace(window, framePlace(window, designOffset, s_knownFrame, keepClear), s_knownFrame);
    // An open command without an address opens the homepage, as the drill screens' button does.
    window->setStartingAddress(command.address.trimmed().isEmpty()
            ? QString::fromUtf8(BrowserAddresses::homepage)
            : command.address);
    // A widget tells of its end before its guards are cleared, and is no FrmBrowser any more:
    // the window that goes is found by the object it was.
    connect(window, &QObject::destroyed, this, [this](QObject *gone) {
        m_windows.removeIf([gone](const OpenWindow &open) { return open.object == gone; });
        reportWindows();
    });
    m_windows.append(OpenWindow {window, window});
    if (auto *view = window->findChild<QWebEngineView *>(QStringLiteral("brwWebBrowser"))) {
        connect(new PagePaint(view), &PagePaint::painted, this,
            [this] { m_output.write(BrowserChannel::paintedReport()); });
    }
    adoptStartupId(window, command.startupId);
    window->show();
    placeOnceFramed(window, designOffset, keepClear);
    // For window managers that map a new window without giving it the focus; it carries the
    // press's time too.
    window->activateWindow();
    if (userTime != 0 && QGuiApplication::platformName() == QLatin1String("xcb"))
        onFirstExpose(window, [userTime](QWindow *handle) {
            askActivation(xcb_window_t(handle->winId()), userTime);
        });
    reportWindows();
}

void BrowserHost::quit()
{
    m_input->setEnabled(false);
    // Closing may end a window at once, which takes it off the list.
    const QList<OpenWindow> windows = m_windows;
    for (const OpenWindow &open : windows) {
        if (m_windows.contains(open))
            open.window->close();
    }
    // The pages must go before the engine's profile does, which is at the application's end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Since Qt 6, quit() asks every window to close and gives up if one refuses, as a window
    // does while its page's dialog runs; exit() ends every event loop, the dialog's as well,
    // and the windows still there go with this host.
    QCoreApplication::exit(0);
}

void BrowserHost::readCommands()
{
    char buffer[4096];
    const ssize_t count = ::read(m_inputFd, buffer, sizeof buffer);
    if (count <= 0) {
        quit();
        return;
    }
    m_pending.append(buffer, count);
    for (const QByteArray &line : BrowserChannel::takeLines(m_pending)) {
        if (!std::exchange(m_skippingLine, false))
            runCommand(line);
    }
    // A line longer than any command is no command: it is dropped up to its end, so no input
    // can make the helper grow without bound.
    if (m_pending.size() > BrowserChannel::maxLineLength) {
        m_pending.clear();
        m_skippingLine = true;
    }
}

void BrowserHost::runCommand(const QByteArray &line)
{
    if (const std::optional<BrowserChannel::Open> command = BrowserChannel::parseOpen(line))
        open(*command);
    else if (BrowserChannel::isQuit(line))
        quit();
}

void BrowserHost::reportWindows()
{
    if (m_windows.size() == m_reported)
        return;
    m_reported = m_windows.size();
    m_output.write(BrowserChannel::windowsReport(m_reported));
}
