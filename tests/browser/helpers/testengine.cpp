// Runs before main() in every browser test: Chromium reads its flags once, at start. The
// environment also reaches the browser helper program that a test starts.
#include <QByteArray>
#include <QStringBuilder>
#include <QtGlobal>

namespace {
void appendFlag(QByteArray &flags, const QByteArray &flag)
{
    if (!flags.contains(flag))
        flags = QByteArray(flags + ' ' + flag).trimmed();
}

void prepareTestEngine()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Test machines have no GPU; without this Chromium probes for one on every start.
    appendFlag(flags, "--disable-gpu");
    // No test reaches past the machine: every host but the loopback ones goes to a proxy that
    // is not there, so an odd address fails at once instead of asking the network.
    appendFlag(flags, "--proxy-server=127.0.0.1:1");
    // A camera and a microphone that are always there, so a page's request for them reaches
    // the question of permission, which is what the tests are about.
    appendFlag(flags, "--use-fake-device-for-media-stream");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}
}
Q_CONSTRUCTOR_FUNCTION(prepareTestEngine)
