#include "browser/window/pagepaint.h"

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWebEngineView>

namespace {
// An empty view is one colour; a page shows at least its text on its background.
bool showsSomething(const QImage &shown)
{
    if (shown.isNull())
        return false;
    const QImage image = shown.convertToFormat(QImage::Format_RGB32);
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != first)
                return true;
        }
    }
    return false;
}
}

PagePaint::PagePaint(QWebEngineView *view)
    : QObject(view)
    , m_view(view)
{
    connect(view, &QWebEngineView::loadFinished, this, &PagePaint::loadFinished);
}

void PagePaint::loadFinished()
{
    if (m_done || m_surface)
        return;
    // The surface the engine draws into exists once the page has a renderer.
    m_surface = m_view->focusProxy();
    if (!m_surface)
        m_surface = m_view;
    m_surface->installEventFilter(this);
    // In case the engine's frame is already in, and no paint of its own is coming.
    m_surface->update();
}

bool PagePaint::eventFilter(QObject *watched, QEvent *event)
{
    // Reading the surface back paints it once more; that paint is not looked at again.
    if (watched == m_surface && event->type() == QEvent::Paint && !m_done && !m_looking) {
        m_looking = true;
        // What the paint put on the screen is there once the rest of its pass, up to the
        // window's backing store, has run.
        QTimer::singleShot(0, this, &PagePaint::look);
    }
    return QObject::eventFilter(watched, event);
}

void PagePaint::look()
{
    if (!m_surface || m_done)
        return;
    const bool shown = showsSomething(shownImage());
    m_looking = false;
    if (!shown)
        return;
    m_done = true;
    m_surface->removeEventFilter(this);
    emit painted();
}

QImage PagePaint::shownImage() const
{
    // On a desktop, the pixels the screen shows; where the platform cannot read them back (as
    // offscreen), what the surface draws.
    QWidget *window = m_surface->window();
    const QPoint at = m_surface->mapTo(window, QPoint(0, 0));
    if (QScreen *screen = m_surface->screen()) {
        const QImage image = screen
                                 ->grabWindow(window->winId(), at.x(), at.y(), m_surface->width(),
                                     m_surface->height())
                                 .toImage();
        if (!image.isNull())
            return image;
    }
    return m_surface->grab().toImage();
}
