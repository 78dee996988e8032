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
//   /words/<text>      a page that shows <text>
//   /late/<text>       a page that shows <text> only a moment after it has loaded
// and hostile pages, each reporting what it saw through its title:
//   /dialog/<kind>/<n> n alert(), confirm() or prompt() in a row; title "<kind>-<answers>"
//   /perm/<kind>       on a click asks for notifications, camera, microphone, screen,
//                      location, clipboard, pointerlock or fullscreen; title "perm-<outcome>"
//   /leave             a page that asks to stay when it is left (beforeunload)
//   /files             on a click asks for a file to upload; title "files-asked"
//   /loop/parse        a script that never ends, while the page loads; title "Looping"
//   /loop/later        the same once the page has loaded (with its picture /mark/looping)
//   /mark/<name>       an empty answer, for pages to report that they ran
//   /alert-then/<n>/<address>  n alerts, then the page moves itself to <address>
//   /frames/<n>/<address>...   n frames on each of the addresses (separated by "|")
//   /quit-dialog       an alert raised once the page has asked for /mark/alerting
//   /drop              a page that reads whatever is dropped on it; title "dropped-<names>"
//   /grow/<mb>         a script that fills a typed array of 16 MB each 20 ms until it holds
//                      <mb> MB; title "grown"
//   /pdf               a small PDF document
//   /login             401, asking for a user name and password
//   /clickto/<address> a page that is one link to <address> (percent-encoded)
//   /scriptto/<address> a page whose script moves it to <address> on load
//   /redirectto/<address> 302 to <address>
//   /hash              a page that changes its address's fragment every 10 ms
//   /stream/<mb>       an HTML page of <mb> MB, sent as fast as it is taken
// Anything else is 404.
class LoopbackServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit LoopbackServer(QObject *parent = nullptr);

    QString address(const QString &path) const;
    int requests(const QString &path) const { return m_requests.value(path); }
    // Every request's head so far, for pages that must not send something.
    QList<QByteArray> heads() const { return m_heads; }
    int heldRequests() const { return m_held.size(); }
    // Answers every /slow/ request held so far.
    void release();

signals:
    void requested(const QString &path);

private:
    void serve(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QString &path);
    void stream(QTcpSocket *socket, qint64 bytes);

    QHash<QString, int> m_requests;
    QList<QByteArray> m_heads;
    QList<QPair<QPointer<QTcpSocket>, QString>> m_held;
};
