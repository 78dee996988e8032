/*
 * Serves made-up pages over plain HTTP to a browser under test and records what it asks for. Bytes
 * gather in serve() until a request's head is complete; the request is then counted, its head kept
 * and requested() emitted, and answer() picks a page by the path. Paths under /slow/ wait in
 * m_held until release() passes them to answer(), while /stream/ goes on to stream(), which feeds
 * the socket piece by piece. Answers end by closing the connection, so one connection carries one
 * request. Many pages run a script that reports back through the title or by fetching a /mark/
 * path.
 */
#include "browser/helpers/loopbackserver.h"

#include <QHash>
#include <QTcpSocket>
#include <QUrl>

namespace {
QByteArray titledPage(const QString &title, const QByteArray &body = {})
{
    // `body` goes in as it is, so it can hold markup and scripts. The title's bytes are UTF-8 to
    // match the charset named in the head; otherwise Japanese titles would come out garbled.
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title.toUtf8()
        + "</title></head><body>" + body + "</body></html>";
}

// Clicking anywhere on the page runs `script` (whose function `ask` returns a promise of the
// outcome), which the page then shows as its title, `<prefix>-<outcome>`.
QByteArray clickPage(const QByteArray &prefix, const QByteArray &script)
{
    // `ask` runs inside the click handler, so the request counts as the user's own doing, which
    // browsers demand before full screen, for one. With the prefix "perm", a promise of 'granted'
    // gives the title "perm-granted", and one rejected with a TypeError gives
    // "perm-error-TypeError".
    return titledPage(QStringLiteral("Click"),
        // Chromium passes no input to a page before it has painted something.
        "<div style=\"position:fixed;left:0;top:0;width:100%;height:100%\">Click</div><script>"
            + script + "\ndocument.onclick = () => { ask().then(r => document.title = '" + prefix
            + "-' + r, e => document.title = '" + prefix + "-error-' + e.name); };</script>");
}

// What a page sees when it asks for each permission.
QByteArray permissionScript(const QString &kind)
{
    // Each entry is an expression whose promise ends in a short word; a granted stream or
    // clipboard text is dropped for 'granted'. A location that fails for a reason other than
    // refusal still resolves, so code 2 gives "perm-error2", without the second dash of a
    // rejection. A kind not listed here falls to the plain Error below and ends as
    // "perm-error-Error".
    static const QHash<QString, QByteArray> asks = {
        {"notifications",                   "Notification.requestPermission()"                         },
        {       "camera",    "navigator.mediaDevices.getUserMedia({video: true}).then(() => 'granted')"},
        {   "microphone",    "navigator.mediaDevices.getUserMedia({audio: true}).then(() => 'granted')"},
        {       "screen", "navigator.mediaDevices.getDisplayMedia({video: true}).then(() => 'granted')"},
        {     "location",
         "new Promise(done => navigator.geolocation.getCurrentPosition(() => done('granted'),"
         " e => done(e.code === e.PERMISSION_DENIED ? 'denied' : 'error' + e.code)))"                  },
        {    "clipboard",                        "navigator.clipboard.readText().then(() => 'granted')"},
        {  "pointerlock",
         "new Promise(done => { document.onpointerlockerror = () => done('denied');"
         " document.onpointerlockchange = () => done(document.pointerLockElement"
         " ? 'granted' : 'released'); document.body.requestPointerLock(); })"                          },
 // Full screen refused is a rejected promise with no name of its own.
        {   "fullscreen",
         "document.documentElement.requestFullscreen().then(() => document.fullscreenElement"
         " ? 'granted' : 'denied', () => 'denied')"                                                    },
    };
    // A refusal is NotAllowedError wherever the web has a name for it.
    return "function ask() { return " + asks.value(kind, "Promise.reject(new Error())")
        + ".catch(e => { if (e.name === 'NotAllowedError') return 'denied'; throw e; }); }";
}

// /dialog/<kind>/<count>: the page raises `count` dialogs of one kind in a row, then shows
// every answer it got in its title, `<kind>-<answer>,<answer>...`.
QByteArray dialogPage(const QString &kind, int count)
{
    // `kind` is both the function called and the text shown. Dialogs block the script, so answers
    // are pushed in the order given: /dialog/confirm/2, accepted and then cancelled, ends as
    // "confirm-true,false". String() turns alert's missing answer into "undefined" and a cancelled
    // prompt into "null".
    return titledPage(QStringLiteral("Dialogs"),
        "<script>const answers = []; for (let i = 1; i <= " + QByteArray::number(count)
            + "; ++i) answers.push(String(" + kind.toUtf8() + "('" + kind.toUtf8() + " ' + i"
            + (kind == u"prompt" ? ", 'default'" : "") + "))); document.title = '" + kind.toUtf8()
            + "-' + answers.join(',');</script>");
}
}

LoopbackServer::LoopbackServer(QObject *parent)
    : QTcpServer(parent)
{
    // No port is given, so the system picks a free one and test programs can run side by side;
    // address() reads it back.
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            // Sockets belong to the server and would otherwise pile up until it is destroyed.
            // Deleting them on disconnection also clears the QPointers to them in m_held.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LoopbackServer::address(const QString &path) const
{
    // `path` must begin with a slash and already be percent-encoded where the pages above and
    // below expect it.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

// Used for bodies whose length is not announced: the head has no Content-Length, so closing the
// connection marks the end.
void LoopbackServer::stream(QTcpSocket *socket, qint64 bytes)
{
    // An HTML page without an end in sight, sent as fast as the browser takes it, a chunk at a
    // time, until `bytes` have gone or the browser hangs up.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                  "Connection: close\r\n\r\n<!DOCTYPE html><title>Stream</title>");
    // Exactly 64 KiB: 3 bytes of tag and 65,533 letters. /stream/1 is therefore 16 chunks.
    const QByteArray chunk = QByteArray("<p>") + QByteArray(64 * 1024 - 3, 'a');
    // On the heap because connect() copies the lambda: the copy and the direct call below must
    // share one count. It lives as long as the socket.
    auto *sent = new qint64(0);
    const auto more = [socket, chunk, bytes, sent] {
        // At most about four chunks wait in the socket's buffer, so a huge stream costs little
        // memory here and goes at the browser's pace.
        while (socket->bytesToWrite() < 4 * chunk.size() && *sent < bytes) {
            socket->write(chunk);
            *sent += chunk.size();
        }
        // The close waits until the buffer is empty. With `bytes` at 0 the first call finds the
        // head still unsent, and the call after it has gone closes the connection.
        if (*sent >= bytes && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, more);
    connect(socket, &QObject::destroyed, socket, [sent] { delete sent; });
    // Starts the flow; from here on bytesWritten keeps it going.
    more();
}

void LoopbackServer::release()
{
    // The list is emptied before answering, so a /slow/ request arriving later waits for the next
    // release().
    const auto held = std::exchange(m_held, {});
    for (const auto &[socket, path] : held) {
        // Null when the browser hung up while its request was held.
        if (socket)
            answer(socket, path);
    }
}

// May run several times for one request, as its bytes arrive; nothing is counted or answered
// before the blank line that ends the head.
void LoopbackServer::serve(QTcpSocket *socket)
{
    // Browsers send a request's head in one piece on loopback; the body, if any, is ignored.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    // The bytes so far are kept on the socket itself, so they are per connection and vanish with
    // it.
    socket->setProperty("head", head);
    // What is no request (https to this plain server) is refused at once, as a closed port
    // would be, instead of leaving the browser waiting for an answer.
    if (!head.isEmpty() && !(head.at(0) >= 'A' && head.at(0) <= 'Z')) {
        // HTTP methods are upper-case letters, while a TLS handshake begins with byte 0x16, so one
        // byte is enough to tell them apart.
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (!head.contains("\r\n\r\n"))
        return;
    // The second word of the request line: "GET /title/A HTTP/1.1" gives "/title/A". It stays
    // percent-encoded and keeps any query, and requests() must be asked with that same spelling.
    const QString path = QString::fromUtf8(head.split(' ').value(1));
    ++m_requests[path];
    m_heads.append(head);
    // Emitted after counting but before the request is held or answered, so a directly connected
    // slot sees the new count in requests() while heldRequests() does not include it yet.
    emit requested(path);
    if (path.startsWith(u"/slow/"))
        m_held.append({socket, path});
    else
        answer(socket, path);
}

// The first match wins. The closing slash in the prefixes matters: it keeps "/redirect/" from
// catching "/redirectto/...".
void LoopbackServer::answer(QTcpSocket *socket, const QString &path)
{
    if (path.startsWith(u"/stream/")) {
        // Widened before the shift, since 2048 MB in bytes no longer fits an int. stream() writes
        // its own head, hence the early return.
        stream(socket, qint64(path.section(u'/', 2, 2).toInt()) << 20);
        return;
    }
    QByteArray status = "200 OK";
    QByteArray headers = "Content-Type: text/html; charset=utf-8\r\n";
    QByteArray body;
    // All that follows the second slash, further slashes included: "/title/a/b" gives "a/b".
    const QString name = path.section(u'/', 2);
    if (path.startsWith(u"/title/") || path.startsWith(u"/slow/")) {
        body = titledPage(QUrl::fromPercentEncoding(name.toUtf8()));
    } else if (path.startsWith(u"/redirect/")) {
        status = "302 Found";
        // The name is passed on still encoded, as the Location header needs it; /title/ decodes it
        // when the browser comes back.
        headers += "Location: /title/" + name.toUtf8() + "\r\n";
    } else if (path == u"/download") {
        // Replaces the HTML content type instead of adding to it; a second Content-Type line would
        // contradict the first.
        headers = "Content-Type: application/octet-stream\r\n"
                  "Content-Disposition: attachment; filename=\"drill.bin\"\r\n";
        body = QByteArray(4096, 'x');
    } else if (path == u"/popup") {
        body
            = titledPage(QStringLiteral("Opener"), "<script>window.open('/title/Popup');</script>");
    } else if (path.startsWith(u"/dialog/")) {
        body = dialogPage(path.section(u'/', 2, 2), path.section(u'/', 3, 3).toInt());
    } else if (path.startsWith(u"/perm/")) {
        body = clickPage("perm", permissionScript(name));
    } else if (path == u"/leave") {
        // Chromium asks a page's beforeunload only after the child has used the page.
        body = titledPage(QStringLiteral("Leave"),
            "<div "
            "style=\"position:fixed;left:0;top:0;width:100%;height:100%\">Stay</"
            "div><script>addEventListener('beforeunload', e => { e.preventDefault();"
            " e.returnValue = 'stay'; return 'stay'; });</script>");
    } else if (path == u"/files") {
        body = clickPage("files",
            "function ask() { const input = document.createElement('input'); input.type = 'file';"
            " input.click(); return Promise.resolve('asked'); }");
    } else if (path.startsWith(u"/loop/")) {
        // "parse": the page never finishes loading; "later": it loads, its picture
        // /mark/looping asked for and answered, then its script hangs.
        const QByteArray loop = "document.title = 'Looping'; for (;;) {}";
        // The picture holds back the load event until it is answered, so a test sees /mark/looping
        // before the script hangs. This variant closes its own script tag, because the picture has
        // to follow it.
        const QByteArray later = "onload = () => setTimeout(() => { " + loop
            + " }, 0);</script><img src=\"/mark/looping\">";
        body = titledPage(
            QStringLiteral("Loop"), "<script>" + (name == u"parse" ? loop + "</script>" : later));
    } else if (path.startsWith(u"/words/")) {
        body = titledPage(QStringLiteral("Words"), "<p>" + name.toUtf8() + "</p>");
    } else if (path.startsWith(u"/late/")) {
        body = titledPage(QStringLiteral("Late"),
            "<script>onload = () => setTimeout(() => { document.body.textContent = '"
                + name.toUtf8() + "'; }, 300);</script>");
    } else if (path.startsWith(u"/mark/")) {
        status = "204 No Content";
    } else if (path.startsWith(u"/alert-then/")) {
        // Taken from the third slash to the end, so the address may hold slashes of its own. The
        // alerts block, so the page moves only after the last one is closed.
        const QByteArray target
            = QUrl::fromPercentEncoding(path.section(u'/', 3).toUtf8()).toUtf8();
        body = titledPage(QStringLiteral("Alerts"),
            "<script>for (let i = 1; i <= " + path.section(u'/', 2, 2).toUtf8()
                + "; ++i) alert('alert ' + i); location.href = '" + target + "';</script>");
    } else if (path.startsWith(u"/frames/")) {
        const int count = path.section(u'/', 2, 2).toInt();
        QByteArray frames;
        // Decoded before splitting, as the separator may arrive as %7C. With a count of 2, "a|b"
        // gives the frames a, a, b, b.
        const QStringList targets
            = QUrl::fromPercentEncoding(path.section(u'/', 3).toUtf8()).split(u'|');
        for (const QString &target : targets) {
            for (int i = 0; i < count; ++i)
                frames += "<iframe src=\"" + target.toUtf8() + "\"></iframe>";
        }
        body = titledPage(QStringLiteral("Frames"), frames);
    } else if (path == u"/quit-dialog") {
        // The alert waits for the answer to /mark/alerting, so a test that sees this request knows
        // the page's script is running and the dialog is about to come.
        body = titledPage(QStringLiteral("Dialog"),
            "<script>onload = () => fetch('/mark/alerting').then(() => alert('stay'));</script>");
    } else if (path == u"/drop") {
        // Without preventDefault() on dragover no drop event comes, and without it on drop the
        // browser may open the file itself. The dropped text follows the names: text "abc" alone
        // gives "dropped--abc". The mark is fetched last, once the title is set.
        body = titledPage(QStringLiteral("Drop"),
            "<div style=\"position:fixed;left:0;top:0;width:100%;height:100%\">Drop</div><script>"
            "addEventListener('dragover', e => e.preventDefault());"
            "addEventListener('drop', e => { e.preventDefault(); const names = [];"
            " for (const f of e.dataTransfer.files) names.push(f.name);"
            " document.title = 'dropped-' + names.join(',') + '-' + e.dataTransfer.getData('text');"
            " fetch('/mark/dropped'); });</script>");
    } else if (path.startsWith(u"/grow/")) {
        // 16 MB each 20 ms: under a gigabyte a second, however fast the machine.
        const QByteArray limit = name.toUtf8();
        // `kept` holds on to the arrays so they are not collected, and filling them makes the
        // memory really used. /grow/64 takes four steps; a limit between multiples of 16 is
        // rounded up, so 40 ends at 48.
        body = titledPage(QStringLiteral("Growing"),
            "<script>const kept = []; let mb = 0; const step = () => {"
            " kept.push(new Uint8Array(16 << 20).fill(1)); mb += 16; if (mb < "
                + limit
                + ") setTimeout(step, 20); else document.title = 'grown'; }; step();</script>");
    } else if (path == u"/pdf") {
        headers = "Content-Type: application/pdf\r\n";
        body = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
               "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
               "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
               "trailer<</Root 1 0 R>>\n%%EOF\n";
    } else if (path == u"/login") {
        status = "401 Unauthorized";
        // This header is what makes the browser ask for a name and password. Credentials sent back
        // are not looked at, so each try gets 401 again.
        headers += "WWW-Authenticate: Basic realm=\"drill\"\r\n";
        body = titledPage(QStringLiteral("Login"), "<p>Who are you?</p>");
    } else if (path.startsWith(u"/clickto/")) {
        body = titledPage(QStringLiteral("Click"),
            "<a href=\"" + QUrl::fromPercentEncoding(name.toUtf8()).toUtf8()
                + "\" style=\"display:block;position:fixed;left:0;top:0;width:100%;"
                  "height:100%\">Go</a>");
    } else if (path.startsWith(u"/scriptto/")) {
        body = titledPage(QStringLiteral("Script"),
            "<script>onload = () => setTimeout(() => { location.href = '"
                + QUrl::fromPercentEncoding(name.toUtf8()).toUtf8() + "'; }, 0);</script>");
    } else if (path.startsWith(u"/redirectto/")) {
        status = "302 Found";
        headers += "Location: " + QUrl::fromPercentEncoding(name.toUtf8()).toUtf8() + "\r\n";
    } else if (path == u"/hash") {
        // A changed fragment loads nothing, so the address keeps changing without further requests
        // here.
        body = titledPage(QStringLiteral("Hash"),
            "<script>let n = 0; setInterval(() => { location.hash = String(++n); }, 10);</script>");
    } else if (path == u"/link") {
        body = titledPage(QStringLiteral("Links"),
            "<a href=\"/title/Linked\" target=\"_blank\" style=\"display:block;"
            "position:fixed;left:0;top:0;width:100%;height:100%\">Linked</a>");
    } else {
        // Also the answer to what browsers ask for unprompted, such as /favicon.ico.
        status = "404 Not Found";
        body = titledPage(QStringLiteral("Not found"));
    }
    // Content-Length counts bytes, not characters, and `body` is already UTF-8. For /mark/ and the
    // redirects it is 0.
    socket->write("HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    // Closes only after the buffered answer has been written.
    socket->disconnectFromHost();
}
