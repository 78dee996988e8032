#include "browser/window/browserengine.h"

#include <QCoreApplication>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include <unistd.h>

namespace {
// Adds `flag` unless the flags already hold it, or a value for its switch (`--name=`).
void appendChromiumFlag(const QByteArray &flag)
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const QByteArray name = flag.left(flag.indexOf('=') + 1);
    for (const QByteArray &given : flags.split(' ')) {
        if (given == flag || (name.endsWith('=') && given.startsWith(name)))
            return;
    }
    if (!flags.isEmpty())
        flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + flag);
}
}

void BrowserEngine::prepare()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Chromium will not start its sandbox as root and then starts no page at all; for everyone
    // else the sandbox stays on.
    if (::geteuid() == 0)
        appendChromiumFlag("--no-sandbox");
    // The engine's own pages (a page that cannot be reached, a crashed page) in Japanese,
    // whatever the machine's locale: Qt WebEngine ships Chromium's ja locale.
    appendChromiumFlag("--lang=ja");
    // On Linux the engine shows a page to a screen reader only when asked to, before it
    // starts; without it the page is an empty document.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

QWebEngineProfile *BrowserEngine::profile()
{
    // Qt's default profile is off the record, so a browser window keeps nothing on disk.
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    static const bool configured = [profile] {
        // Pages that speak several languages answer in Japanese.
        profile->setHttpAcceptLanguage(QStringLiteral("ja"));
        // A children's drill has no business saving files from the web: every download is
        // cancelled before it starts, without asking the child.
        QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });
        return true;
    }();
    Q_UNUSED(configured);
    return profile;
}
