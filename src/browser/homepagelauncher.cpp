#include "browser/homepagelauncher.h"

#include "app/installpaths.h"
#include "browser/browseraddresses.h"
#include "browser/browserchannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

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
    m_helper->write(BrowserChannel::openCommand({address, userTime, keepClear}));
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
