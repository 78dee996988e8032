#include "browser/homepagelauncher.h"

#include "browser/browseraddresses.h"
#include "browser/browserchannel.h"
#include "common/installpaths.h"
#include "ui/x11.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

#include <algorithm>
#include <cstring>
#include <xcb/xcb.h>

namespace {
constexpr int quitWaitMs = 3000;
constexpr int killWaitMs = 1000;

// Beside the program in a build folder; in the libexec folder once installed.
QString defaultHelperProgram()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString name = QString::fromLatin1(InstallPaths::browserHelper);
    const QString beside = programDir.filePath(name);
    const QString installed
        = programDir.filePath(QString::fromLatin1(InstallPaths::browserHelperFolder) + u'/' + name);
    return QFile::exists(beside) || !QFile::exists(installed) ? beside : QDir::cleanPath(installed);
}

// Begins an X11 startup notification for a window the helper is to open for the press at
// `userTime` (the startup-notification protocol's "new:" message, 20 bytes a client message);
// gives its id, or nothing off X11. The id ends in _TIME and the press's time, as the protocol
// has it, which window managers take for the window's user time.
QByteArray beginLaunch(quint32 userTime)
{
    xcb_connection_t *connection = X11::connection();
    if (!connection || userTime == 0)
        return {};
    static int launches = 0;
    const QByteArray id = "piyomaru-" + QByteArray::number(QCoreApplication::applicationPid()) + '-'
        + QByteArray::number(++launches) + "_TIME" + QByteArray::number(userTime);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The messages name a window of the sender's; one that is never mapped does.
    static const xcb_window_t sender = [&] {
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, -1, -1, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        return window;
    }();
    // A value in double quotes, its quotes and backslashes escaped.
    QByteArray name = QGuiApplication::applicationDisplayName().toUtf8();
    name.replace('\\', "\\\\").replace('"', "\\\"");
    const QByteArray text
        = "new: ID=" + id + " NAME=\"" + name + "\" BIN=piyomaru-browser SCREEN=0";
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 8;
    message.window = sender;
    message.type = X11::atom("_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = X11::atom("_NET_STARTUP_INFO");
    constexpr qsizetype piece = sizeof message.data.data8;
    const qsizetype length = text.size() + 1; // the closing NUL ends the message
    for (qsizetype sent = 0; sent < length; sent += piece) {
        std::memset(message.data.data8, 0, piece);
        std::memcpy(message.data.data8, text.constData() + sent, std::min(piece, length - sent));
        xcb_send_event(connection, false, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
            reinterpret_cast<const char *>(&message));
        message.type = more;
    }
    xcb_flush(connection);
    return id;
}
}

HomepageLauncher::HomepageLauncher(QObject *parent)
    : QObject(parent)
    , m_helperProgram(defaultHelperProgram())
{ }

HomepageLauncher::~HomepageLauncher()
{
    closeAll();
}

QString HomepageLauncher::homepageAddress()
{
    return QString::fromUtf8(BrowserAddresses::homepage);
}

qint64 HomepageLauncher::helperProcessId() const
{
    return m_helper && m_helper->state() != QProcess::NotRunning ? m_helper->processId() : 0;
}

quint32 HomepageLauncher::userActionTime()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        || QGuiApplication::platformName() != QLatin1String("xcb"))
        return 0;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!native || !screen)
        return 0;
    return quint32(quintptr(native->nativeResourceForScreen("appusertime", screen)));
}

void HomepageLauncher::open(const QString &address, const QRect &keepClear)
{
    open(address, userActionTime(), keepClear);
}

void HomepageLauncher::open(const QString &address, quint32 userTime, const QRect &keepClear)
{
    if (!startHelper())
        return;
    m_helper->write(
        BrowserChannel::openCommand({address, userTime, keepClear, beginLaunch(userTime)}));
    emit opened(address);
}

void HomepageLauncher::closeAll()
{
    if (!m_helper || m_helper->state() == QProcess::NotRunning)
        return;
    m_helper->write(BrowserChannel::quitCommand());
    m_helper->closeWriteChannel();
    if (!m_helper->waitForFinished(quitWaitMs)) {
        m_helper->kill();
        m_helper->waitForFinished(killWaitMs);
    }
    setWindowCount(0);
}

bool HomepageLauncher::startHelper()
{
    if (m_helper && m_helper->state() != QProcess::NotRunning)
        return true;
    if (!m_helper) {
        m_helper = new QProcess(this);
        // The engine's own warnings are worth seeing on a terminal; our channel is stdout.
        m_helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        connect(m_helper, &QProcess::readyReadStandardOutput, this, &HomepageLauncher::readHelper);
        connect(m_helper, &QProcess::finished, this, [this] { setWindowCount(0); });
    }
    m_helper->start(m_helperProgram, {});
    // Forking happens here; what is written from now on waits in the pipe until the helper
    // reads it, so open() never blocks on the engine's start-up.
    return m_helper->state() != QProcess::NotRunning;
}

void HomepageLauncher::readHelper()
{
    while (m_helper->canReadLine()) {
        const QByteArray line = m_helper->readLine().trimmed();
        if (const std::optional<int> count = BrowserChannel::parseWindows(line))
            setWindowCount(*count);
        else if (BrowserChannel::isPainted(line))
            emit pagePainted();
    }
}

void HomepageLauncher::setWindowCount(int count)
{
    if (count == m_windowCount)
        return;
    m_windowCount = count;
    emit windowCountChanged(count);
}
