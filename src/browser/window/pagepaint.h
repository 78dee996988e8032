#pragma once

#include <QObject>
#include <QPointer>

class QWebEngineView;
class QWidget;

// Tells when a web view has painted the first page it finished loading: the first paint of the
// view's rendering surface after the load, once that paint pass has returned. The helper reports
// it to the drill program's side of the channel, and browserbench times it against a bare view.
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

    QWebEngineView *m_view = nullptr;
    QPointer<QWidget> m_surface;
    bool m_done = false;
};
