#include "ui/window.h"

#include "ui/netwmstate.h"
#include "ui/placement.h"
#include "ui/titlebar.h"
#include "ui/x11.h"

#include <QAbstractNativeEventFilter>
#include <QCursor>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace Window {

namespace {

// The frame the window manager gave the last window it framed. The drill screens all get the
// same decoration, so after the first one each screen is mapped where it stays.
QMargins s_knownFrame;

// The output X11's RandR calls primary; empty where it calls none primary, or off X11. Qt then
// takes the first monitor for its primary screen, which may be a television switched off.
QString askX11PrimaryOutput(xcb_connection_t *connection)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_randr_get_output_primary_reply_t *primary = xcb_randr_get_output_primary_reply(
        connection, xcb_randr_get_output_primary(connection, root), nullptr);
    QString name;
    if (primary && primary->output != XCB_NONE) {
        xcb_randr_get_output_info_reply_t *info = xcb_randr_get_output_info_reply(connection,
            xcb_randr_get_output_info(connection, primary->output, XCB_CURRENT_TIME), nullptr);
        if (info) {
            name = QString::fromUtf8(
                reinterpret_cast<const char *>(xcb_randr_get_output_info_name(info)),
                xcb_randr_get_output_info_name_length(info));
            std::free(info);
        }
    }
    std::free(primary);
    return name;
}

// The answer is kept from one drill screen to the next, and asked again once RandR has told
// of any change to the monitors (the primary one chosen anew sends one too): each question is
// two round trips to the X server.
class PrimaryOutput : public QAbstractNativeEventFilter
{
public:
    static QString name()
    {
        xcb_connection_t *connection = X11::connection();
        if (!connection)
            return {};
        static PrimaryOutput known;
        if (known.m_connection != connection)
            known.listenTo(connection);
        if (!known.m_name)
            known.m_name = askX11PrimaryOutput(connection);
        return *known.m_name;
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (m_firstEvent && type == "xcb_generic_event_t") {
            const auto kind
                = static_cast<const xcb_generic_event_t *>(message)->response_type & ~0x80;
            if (kind == m_firstEvent + XCB_RANDR_SCREEN_CHANGE_NOTIFY
                || kind == m_firstEvent + XCB_RANDR_NOTIFY)
                m_name.reset();
        }
        return false;
    }

private:
    void listenTo(xcb_connection_t *connection)
    {
        m_connection = connection;
        m_name.reset();
        // Qt has asked for RandR already, so this costs no round trip.
        const xcb_query_extension_reply_t *randr
            = xcb_get_extension_data(connection, &xcb_randr_id);
        m_firstEvent = randr && randr->present ? randr->first_event : 0;
        qGuiApp->installNativeEventFilter(this);
    }

    xcb_connection_t *m_connection = nullptr;
    int m_firstEvent = 0;
    std::optional<QString> m_name;
};

struct Monitors
{
    QList<QScreen *> screens;
    QList<Placement::Monitor> rects;

    QScreen *screen(qsizetype index) const { return index >= 0 ? screens[index] : nullptr; }
    // Where the mouse pointer is, wanted only where several monitors have none primary:
    // asking is a round trip to the X server.
    QPoint pointer() const
    {
        const bool primary
            = std::any_of(rects.cbegin(), rects.cend(), [](const auto &m) { return m.primary; });
        return primary || rects.size() < 2 ? QPoint() : QCursor::pos();
    }
};

Monitors monitors()
{
    Monitors found;
    found.screens = QGuiApplication::screens();
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    const QString primary = x11 ? PrimaryOutput::name() : QString();
    for (QScreen *screen : std::as_const(found.screens)) {
        const bool isPrimary = x11 ? !primary.isEmpty() && screen->name() == primary
                                   : screen == QGuiApplication::primaryScreen();
        found.rects.append({screen->geometry(), screen->availableGeometry(), isPrimary});
    }
    return found;
}

constexpr Qt::WindowStates notInTheDesign
    = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

bool framed(const QWindow *window)
{
    return window->frameMargins() != QMargins();
}

// Keeps a window without a control box where it belongs: its frame at the place it is given
// (once the window manager has framed it, after every show), at its design size, and back
// where it rested after a state the design does not have.
class Keeper : public QObject
{
public:
    // The frame's top-left corner for the frame the window manager has given the window.
    using Target = std::function<QPoint(const QMargins &frame)>;

    static Keeper *of(QWidget *widget)
    {
        auto *keeper = widget->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly);
        return keeper ? static_cast<Keeper *>(keeper) : new Keeper(widget);
    }

    // Places the frame by `target` now, and again whenever the window manager has put it
    // elsewhere, until it has stood there for a moment.
    void settle(Target target)
    {
        m_target = std::move(target);
        m_corrections = 0;
        m_release.stop();
        if (QWindow *window = m_widget->windowHandle(); window && window->isExposed())
            check(window);
        else
            m_widget->move(m_target(s_knownFrame));
    }

    // Back to where the window last rested, as the window manager may not bring it there.
    void settleWhereItRested()
    {
        if (m_rest)
            settle([rest = *m_rest](const QMargins &) { return rest; });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWindow *window = m_widget->windowHandle();
        if (watched == m_widget) {
            // The native window exists from the show event on.
            if (event->type() == QEvent::Show && window && window != m_window) {
                m_window = window;
                window->installEventFilter(this);
            } else if (event->type() == QEvent::Resize) {
                restoreDesignSizeLater();
            } else if (event->type() == QEvent::WindowStateChange) {
                // Fluxbox moves a window just before it makes it full screen: no rest.
                m_restLater.stop();
            }
            return false;
        }
        if (watched != window || !window->isExposed() || !m_widget->isVisible())
            return false;
        // A window stretched out of its size is first brought back to it.
        if ((event->type() == QEvent::Expose || event->type() == QEvent::Move) && atRest()) {
            if (m_target)
                check(window);
            else if (event->type() == QEvent::Move)
                restLater(window->framePosition());
        }
        return false;
    }

private:
    explicit Keeper(QWidget *widget)
        : QObject(widget)
        , m_widget(widget)
    {
        setObjectName(name());
        widget->installEventFilter(this);
        m_release.setSingleShot(true);
        m_release.setInterval(releaseMs);
        connect(&m_release, &QTimer::timeout, this, [this] { m_target = {}; });
        m_restLater.setSingleShot(true);
        m_restLater.setInterval(restMs);
        connect(&m_restLater, &QTimer::timeout, this, [this] {
            if (atRest())
                m_rest = m_restCandidate;
        });
    }

    static QString name() { return QStringLiteral("_piyomaru_keeper"); }

    bool atRest() const
    {
        return m_widget->size() == m_widget->minimumSize()
            && !(m_widget->windowState() & notInTheDesign);
    }

    // A place the window was moved to (by a parent's drag, say) is where it rests once it has
    // stayed there a moment, in the design's state.
    void restLater(QPoint framePosition)
    {
        m_restCandidate = framePosition;
        m_restLater.start();
    }

    void check(QWindow *window)
    {
        const QMargins frame = window->frameMargins();
        if (framed(window))
            s_knownFrame = frame;
        const QPoint wanted = m_target(frame);
        if ((window->framePosition() - wanted).manhattanLength() <= 1) {
            m_rest = wanted;
            // The window manager may still be placing it (KWin moves a window after it has
            // shown it): it stays watched for a moment.
            if (!m_release.isActive())
                m_release.start();
            return;
        }
        if (++m_corrections > maxCorrections) {
            m_target = {};
            return;
        }
        window->setFramePosition(wanted);
    }

    // Some window managers maximise a fixed-size window when asked (weston's, for X11
    // windows) without telling the new state; the window then takes its size back and returns
    // to where it stood. A state the window manager announces is taken back by
    // keepNormalState.
    void restoreDesignSizeLater()
    {
        const QSize design = m_widget->minimumSize();
        if (!m_widget->isVisible() || !m_widget->windowHandle() || m_widget->size() == design
            || design != m_widget->maximumSize() || m_widget->windowState() & notInTheDesign)
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_widget->windowHandle() || m_widget->size() == m_widget->minimumSize())
                    return;
                m_widget->resize(m_widget->minimumSize());
                settleWhereItRested();
            },
            Qt::QueuedConnection);
    }

    static constexpr int releaseMs = 600;
    static constexpr int restMs = 400;
    // A window manager that keeps the window elsewhere (a tiling one) wins after a few tries.
    static constexpr int maxCorrections = 4;

    QWidget *m_widget;
    QWindow *m_window = nullptr;
    Target m_target;
    int m_corrections = 0;
    QTimer m_release;
    std::optional<QPoint> m_rest;
    QPoint m_restCandidate;
    QTimer m_restLater;
};

QString screenName(const QWidget *window)
{
    const QString title = window->windowTitle();
    return title.isEmpty() ? window->objectName() : title;
}

} // namespace

void centreOnScreen(QWidget *window)
{
    const Monitors found = monitors();
    const qsizetype index = Placement::drillMonitor(found.rects, found.pointer());
    if (index < 0)
        return;
    if (QScreen *screen = found.screen(index))
        window->setScreen(screen);
    const QRect workArea = found.rects[index].workArea;
    const Placement::Place place = Placement::centred(window->size(), s_knownFrame, workArea);
    if (place.fit == Placement::Fit::Partly) {
        std::fprintf(stderr,
            "piyomaru: %s (%dx%d) does not fit the work area of %s (%dx%d): its top is off the "
            "screen\n",
            qPrintable(screenName(window)), window->width(), window->height(),
            qPrintable(found.screen(index)->name()), workArea.width(), workArea.height());
    }
    // The frame a window manager gives once it has framed the window decides at last: where
    // frame and all do not fit, the window goes without it.
    Keeper::of(window)->settle([window, workArea](const QMargins &frame) {
        const Placement::Place place = Placement::centred(window->size(), frame, workArea);
        if (place.fit != Placement::Fit::Whole)
            TitleBar::setFramed(window, false);
        return place.client - QPoint(frame.left(), frame.top());
    });
}

void placeAtDesign(QWidget *window, QPoint offset)
{
    const Monitors found = monitors();
    const qsizetype index = Placement::drillMonitor(found.rects, found.pointer());
    if (index < 0)
        return;
    window->setScreen(found.screen(index));
    Keeper::of(window)->settle(
        [window, offset, monitor = found.rects[index]](const QMargins &frame) {
            return Placement::atDesignPlace(offset, window->size().grownBy(frame), monitor);
        });
}

void showInFront(QWidget *window)
{
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    // Some window managers map a window shown again somewhere else (i3 some pixels further
    // on each time).
    if (!window->isVisible())
        Keeper::of(window)->settleWhereItRested();
    window->show();
    window->raise();
    NetWmState::unshade(window);
}

void bringToFront(QWidget *window)
{
    showInFront(window);
    window->activateWindow();
}

void keepNormalState(QWidget *window, OnMinimise onMinimise)
{
    if (!(window->windowState() & notInTheDesign))
        return;
    // The window manager tells the new state while it is still carrying it out; the answer
    // goes back once the event loop has finished with its messages.
    QMetaObject::invokeMethod(
        window,
        [window, onMinimise] {
            // A window hidden meanwhile (a drill screen the child has just left) stays hidden.
            Qt::WindowStates states = window->windowState();
            // Rolled up or on another workspace is no minimise: the window manager brings it
            // back itself, and taking it back would pull the window onto the workspace shown.
            if (states & Qt::WindowMinimized && !NetWmState::minimisedForTheUser(window))
                states &= ~Qt::WindowMinimized;
            if (!(states & notInTheDesign) || !window->isVisible())
                return;
            if (states & Qt::WindowMinimized && onMinimise == OnMinimise::Hide) {
                // Un-minimising maps the window on X11, so the state stays until it is
                // shown again (bringToFront).
                window->hide();
                return;
            }
            window->setWindowState(states & ~notInTheDesign);
            if (states & Qt::WindowMinimized)
                bringToFront(window);
            // Not every window manager brings it back to where it was (Fluxbox, IceWM).
            Keeper::of(window)->settleWhereItRested();
        },
        Qt::QueuedConnection);
}

void keepDesignSize(QWidget *window)
{
    Keeper::of(window);
    NetWmState::refuse(window, NetWmState::Shaded);
}

} // namespace Window
