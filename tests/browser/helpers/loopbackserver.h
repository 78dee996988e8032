#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

// A small web server on 127.0.0.1 for the browser tests, so no test touches the network.
//   /title/<name>      a page titled <name>
//   /redirect/<name>   302 to /title/<name>
//   /slow/<name>       a page titled <name>, answered only on release()
//   /download          a file sent as an attachment
//   /popup             a page whose script opens /title/Popup in a new window on load
//   /link              a page that is one link to /title/Linked in a new window
// Anything else is 404.
class LoopbackServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit LoopbackServer(QObject *parent = nullptr);

    QString address(const QString &path) const;
    int requests(const QString &path) const { return m_requests.value(path); }
    int heldRequests() const { return m_held.size(); }
    // Answers every /slow/ request held so far.
    void release();

signals:
    void requested(const QString &path);

private:
    void serve(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QString &path);

    QHash<QString, int> m_requests;
    QList<QPair<QPointer<QTcpSocket>, QString>> m_held;
};
