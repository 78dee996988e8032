#pragma once

#include <QObject>
#include <QPointer>

class QImage;
class QWebEngineView;
class QWidget;

// Tells when a web view first shows the page it finished loading: the first paint of the view's
// rendering surface after the load that leaves more than one colour where the page is. The
// engine hands over the page's first frame only after it has reported the load, so the paints in
// between still show the empty view. The helper reports it to the drill program's side of the
// channel, and browserbench times it against a bare view.
class PagePaint : public QObject
{
    Q_OBJECT
public:
    explicit PagePaint(QWebEngineView *view);

signals:
    void painted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadFinished();
    void look();
    QImage shownImage() const;

    QWebEngineView *m_view = nullptr;
    QPointer<QWidget> m_surface;
    bool m_looking = false;
    bool m_done = false;
};
