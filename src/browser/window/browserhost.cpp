#include "browser/window/browserhost.h"

#include "browser/browserchannel.h"
#include "browser/window/frmbrowser.h"
#include "browser/window/pagepaint.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QWebEngineView>
#include <qpa/qplatformnativeinterface.h>

#include <unistd.h>

namespace {

// Qt's xcb platform stamps every window it maps with the latest X server time it has seen
// (_NET_WM_USER_TIME); in this process that is the last event of an earlier window, older than
// the child's press in the drill program, and a window manager that prevents focus stealing
// then maps the new window behind the drill screen. Moving Qt's clock to the press makes the
// new window, and its request to be activated, carry the press's time. Qt's clock only moves
// forward, so a stale or forged time can never make it older.
void adoptUserTime(quint32 userTime)
{
    if (userTime == 0 || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!native || !screen)
        return;
    // The native interface hands out its functions untyped; these two take (screen, time).
    using SetTime = void (*)(QScreen *, quint32);
    for (const char *name : {"setapptime", "setappusertime"}) {
        const auto untyped
            = reinterpret_cast<void (*)()>(native->nativeResourceFunctionForScreen(name));
        if (untyped)
            reinterpret_cast<SetTime>(untyped)(screen, userTime);
    }
}

}

BrowserHost::BrowserHost(QObject *parent)
    : QObject(parent)
{
    m_output.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_input, &QSocketNotifier::activated, this, &BrowserHost::readCommands);
}

BrowserHost::~BrowserHost()
{
    // A window whose page still had a dialog running when the end came refused to close; the
    // event loops are gone now, and its page with them must go before the engine does.
    const QList<QPointer<FrmBrowser>> windows = std::exchange(m_windows, {});
    for (const QPointer<FrmBrowser> &window : windows) {
        if (!window)
            continue;
        disconnect(window, nullptr, this, nullptr);
        delete window.data();
    }
}

void BrowserHost::open(const QString &address, quint32 userTime)
{
    adoptUserTime(userTime);
    auto *window = new FrmBrowser;
    window->setStartingAddress(address);
    connect(window, &QObject::destroyed, this, [this] {
        m_windows.removeIf([](const QPointer<FrmBrowser> &w) { return w.isNull(); });
        reportWindows();
    });
    m_windows.append(window);
    if (auto *view = window->findChild<QWebEngineView *>(QStringLiteral("brwWebBrowser"))) {
        connect(new PagePaint(view), &PagePaint::painted, this,
            [this] { m_output.write("painted\n"); });
    }
    window->show();
    // For window managers that map a new window without giving it the focus; it carries the
    // press's time too.
    window->activateWindow();
    reportWindows();
}

void BrowserHost::quit()
{
    m_input->setEnabled(false);
    for (const QPointer<FrmBrowser> &window : std::as_const(m_windows)) {
        if (window)
            window->close();
    }
    // The pages must go before the engine's profile does, which is at the application's end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::quit();
}

void BrowserHost::readCommands()
{
    char buffer[4096];
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
        quit();
        return;
    }
    m_pending.append(buffer, count);
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        runCommand(line);
    }
}

void BrowserHost::runCommand(const QByteArray &line)
{
    if (const std::optional<BrowserChannel::Open> command = BrowserChannel::parseOpen(line))
        open(command->address, command->userTime);
    else if (line == "quit")
        quit();
}

void BrowserHost::reportWindows()
{
    if (m_windows.size() == m_reported)
        return;
    m_reported = m_windows.size();
    m_output.write("windows " + QByteArray::number(m_reported) + '\n');
}
