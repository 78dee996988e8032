#include "ui/x11.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>

#include <cstdlib>
#include <cstring>

namespace X11 {

xcb_connection_t *connection()
{
    // A program without a GUI (the launcher's tests) has no connection to give.
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(const char *name)
{
    static xcb_connection_t *askedOn = nullptr;
    static QHash<QByteArray, xcb_atom_t> known;
    xcb_connection_t *server = connection();
    if (!server)
        return XCB_ATOM_NONE;
    if (server != askedOn) {
        known.clear();
        askedOn = server;
    }
    const QByteArray key = QByteArray::fromRawData(name, qsizetype(std::strlen(name)));
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        server, xcb_intern_atom(server, false, uint16_t(key.size()), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t result = reply->atom;
    std::free(reply);
    known.insert(QByteArray(name), result);
    return result;
}

} // namespace X11
