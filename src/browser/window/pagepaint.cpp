#include "pagepaint.h"

#include <QEvent>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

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
    // Its next paint shows the loaded page; ask for one in case the engine's frame is already in.
    m_surface->update();
}

bool PagePaint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_surface && event->type() == QEvent::Paint && !m_done) {
        m_done = true;
        m_surface->removeEventFilter(this);
        // The rest of this paint pass, up to the window's backing store, runs before this.
        QTimer::singleShot(0, this, &PagePaint::painted);
    }
    return QObject::eventFilter(watched, event);
}
