#include "ui/x11.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace X11 {

namespace {

// Every atom the two programs ask for. The first question asks the server for them all at
// once, in one round trip, instead of one round trip each as the windows come up; a name
// missing here is still asked for on its own.
constexpr const char *askedTogether[] = {"_NET_WM_STATE", "_NET_WM_STATE_SHADED",
    "_NET_WM_STATE_DEMANDS_ATTENTION", "_NET_WM_STATE_HIDDEN", "_NET_SUPPORTING_WM_CHECK",
    "_NET_WM_NAME", "UTF8_STRING", "WM_PROTOCOLS", "WM_TAKE_FOCUS", "_MOTIF_WM_HINTS",
    "_NET_ACTIVE_WINDOW", "_NET_STARTUP_ID", "_NET_STARTUP_INFO", "_NET_STARTUP_INFO_BEGIN"};

void askTogether(xcb_connection_t *server, QHash<QByteArray, xcb_atom_t> &known)
{
    xcb_intern_atom_cookie_t questions[std::size(askedTogether)];
    for (std::size_t i = 0; i < std::size(askedTogether); ++i) {
        questions[i] = xcb_intern_atom(
            server, false, uint16_t(std::strlen(askedTogether[i])), askedTogether[i]);
    }
    for (std::size_t i = 0; i < std::size(askedTogether); ++i) {
        if (xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(server, questions[i], nullptr)) {
            known.insert(QByteArray(askedTogether[i]), reply->atom);
            std::free(reply);
        }
    }
}

} // namespace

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
        askTogether(server, known);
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
