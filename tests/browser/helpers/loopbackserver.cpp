#include "loopbackserver.h"

#include <QTcpSocket>
#include <QUrl>

namespace {
QByteArray titledPage(const QString &title, const QByteArray &body = {})
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title.toUtf8()
        + "</title></head><body>" + body + "</body></html>";
}
}

LoopbackServer::LoopbackServer(QObject *parent)
    : QTcpServer(parent)
{
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LoopbackServer::address(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void LoopbackServer::release()
{
    const auto held = std::exchange(m_held, {});
    for (const auto &[socket, path] : held) {
        if (socket)
            answer(socket, path);
    }
}

void LoopbackServer::serve(QTcpSocket *socket)
{
    // Browsers send a request's head in one piece on loopback; the body, if any, is ignored.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n"))
        return;
    const QString path = QString::fromUtf8(head.split(' ').value(1));
    ++m_requests[path];
    emit requested(path);
    if (path.startsWith(u"/slow/"))
        m_held.append({socket, path});
    else
        answer(socket, path);
}

void LoopbackServer::answer(QTcpSocket *socket, const QString &path)
{
    QByteArray status = "200 OK";
    QByteArray headers = "Content-Type: text/html; charset=utf-8\r\n";
    QByteArray body;
    const QString name = path.section(u'/', 2);
    if (path.startsWith(u"/title/") || path.startsWith(u"/slow/")) {
        body = titledPage(QUrl::fromPercentEncoding(name.toUtf8()));
    } else if (path.startsWith(u"/redirect/")) {
        status = "302 Found";
        headers += "Location: /title/" + name.toUtf8() + "\r\n";
    } else if (path == u"/download") {
        headers = "Content-Type: application/octet-stream\r\n"
                  "Content-Disposition: attachment; filename=\"drill.bin\"\r\n";
        body = QByteArray(4096, 'x');
    } else if (path == u"/popup") {
        body
            = titledPage(QStringLiteral("Opener"), "<script>window.open('/title/Popup');</script>");
    } else if (path == u"/link") {
        body = titledPage(QStringLiteral("Links"),
            "<a href=\"/title/Linked\" target=\"_blank\" style=\"display:block;"
            "position:fixed;left:0;top:0;width:100%;height:100%\">Linked</a>");
    } else {
        status = "404 Not Found";
        body = titledPage(QStringLiteral("Not found"));
    }
    socket->write("HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}
