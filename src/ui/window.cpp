#include "ui/window.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace Window {

namespace {

// The frame the window manager gave the last window it framed. The drill screens all get the
// same decoration, so after the first one each screen is mapped where it stays.
QMargins s_knownFrame;

QPoint centredFramePosition(const QWidget *window, const QMargins &frame)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return window->pos();
    QRect rect(QPoint(), window->size().grownBy(frame));
    rect.moveCenter(screen->availableGeometry().center());
    return rect.topLeft();
}

// Centres the frame again on the window's first exposure: by then the window manager has
// reparented the window into its frame and published the frame's extents.
class FrameCentring : public QObject
{
public:
    explicit FrameCentring(QWidget *widget)
        : QObject(widget)
        , m_widget(widget)
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWindow *window = m_widget->windowHandle();
        if (watched == m_widget) {
            // The native window exists from the show event on.
            if (event->type() == QEvent::Show && window) {
                m_widget->removeEventFilter(this);
                window->installEventFilter(this);
            }
            return false;
        }
        if (watched != window || event->type() != QEvent::Expose || !window->isExposed())
            return false;
        window->removeEventFilter(this);
        const QMargins frame = window->frameMargins();
        if (frame != s_knownFrame) {
            s_knownFrame = frame;
            window->setFramePosition(centredFramePosition(m_widget, frame));
        }
        deleteLater();
        return false;
    }

private:
    QWidget *m_widget;
};

constexpr Qt::WindowStates notInTheDesign
    = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

class DesignSize : public QObject
{
public:
    explicit DesignSize(QWidget *widget)
        : QObject(widget)
        , m_widget(widget)
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_widget || !m_widget->isVisible() || !m_widget->windowHandle())
            return false;
        const QSize design = m_widget->minimumSize();
        const bool atDesignSize = m_widget->size() == design;
        if ((event->type() == QEvent::Show || event->type() == QEvent::Move) && atDesignSize) {
            m_framePosition = m_widget->windowHandle()->framePosition();
        } else if (event->type() == QEvent::Resize && !atDesignSize
            && design == m_widget->maximumSize() && !(m_widget->windowState() & notInTheDesign)) {
            // A state the window manager announces is taken back by keepNormalState.
            QMetaObject::invokeMethod(this, &DesignSize::restore, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void restore()
    {
        QWindow *window = m_widget->windowHandle();
        if (!window || m_widget->size() == m_widget->minimumSize())
            return;
        m_widget->resize(m_widget->minimumSize());
        if (m_framePosition)
            window->setFramePosition(*m_framePosition);
    }

    QWidget *m_widget;
    std::optional<QPoint> m_framePosition;
};

} // namespace

void centreOnScreen(QWidget *window)
{
    // Placed before the native window exists, the position is the frame's: Qt asks the window
    // manager for north-west gravity, so the frame's corner lands on it.
    window->move(centredFramePosition(window, s_knownFrame));
    new FrameCentring(window);
}

void showInFront(QWidget *window)
{
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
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
            const Qt::WindowStates states = window->windowState();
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
        },
        Qt::QueuedConnection);
}

void keepDesignSize(QWidget *window)
{
    new DesignSize(window);
}

} // namespace Window
