// Runs before main() in every browser test: Chromium reads its flags once, at start.
#include <QByteArray>
#include <QtGlobal>

namespace {
void preferSoftwareRendering()
{
    // Test machines have no GPU; without this Chromium probes for one on every start.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
}
}
Q_CONSTRUCTOR_FUNCTION(preferSoftwareRendering)
