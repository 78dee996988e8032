// Start-up figures for the browser's design: a drill-like window started plainly, with the
// homepage launcher, with shared GL contexts (what an in-process engine loaded later needs),
// and with Qt WebEngine merely linked; then what the first "ホームページへ" costs the helper.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int runs = 9;
constexpr int waitMs = 60000;

struct Sample
{
    double ms = 0;
    double megabytes = 0;
};

// Time from starting the program to the first line it writes that begins with `marker`.
Sample runOnce(const QString &program, const QStringList &args, const QByteArray &input,
    const QByteArray &marker)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    if (!input.isEmpty())
        process.write(input);
    Sample sample;
    QByteArray output;
    while (process.waitForReadyRead(waitMs)) {
        output += process.readAllStandardOutput();
        const qsizetype at = output.indexOf(marker);
        if (at >= 0 && output.indexOf('\n', at) >= 0) {
            sample.ms = clock.nsecsElapsed() / 1e6;
            const QByteArray rest = output.mid(at + marker.size()).trimmed();
            sample.megabytes = rest.split('\n').value(0).toDouble() / 1024.0;
            break;
        }
    }
    process.closeWriteChannel();
    if (!process.waitForFinished(waitMs)) {
        process.kill();
        process.waitForFinished();
    }
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char *what, const QString &program, const QStringList &args,
    const QByteArray &input = {}, const QByteArray &marker = "painted ")
{
    runOnce(program, args, input, marker); // warms the file cache
    std::vector<double> ms, mb;
    for (int i = 0; i < runs; ++i) {
        const Sample s = runOnce(program, args, input, marker);
        ms.push_back(s.ms);
        mb.push_back(s.megabytes);
    }
    if (marker == "painted ")
        std::printf("%-52s %8.1f ms %8.1f MB\n", what, median(ms), median(mb));
    else
        std::printf("%-52s %8.1f ms\n", what, median(ms));
    std::fflush(stdout);
}

}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const QString probe = QStringLiteral(BROWSER_PROBE_PATH);
    const QString probeWebEngine = QStringLiteral(BROWSER_PROBE_WEBENGINE_PATH);
    std::printf(
        "window of 100 widgets, start to first paint (median of %d runs), resident memory\n", runs);
    report("plain (what the drill program is)", probe, {});
    report("plain + HomepageLauncher constructed", probe, {QStringLiteral("--launcher")});
    report("plain + Qt::AA_ShareOpenGLContexts", probe, {QStringLiteral("--share-contexts")});
    report("Qt WebEngine linked, no view created", probeWebEngine, {});
    report("first browser window: helper start to window shown",
        QStringLiteral(BROWSER_HELPER_PATH), {}, "open qrc:/homepage/index.html\n", "windows 1");
    return 0;
}
