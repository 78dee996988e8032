// Start-up figures for the browser's design: a drill-like window started plainly, with the
// homepage launcher, with shared GL contexts (what an in-process engine loaded later needs),
// and with Qt WebEngine merely linked; then what the first "ホームページへ" costs the helper, and
// the time from a press of "ホームページへ" until the homepage has painted, against a bare view.
#include "browser/browserchannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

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

// One program that opens pages on command and reports each painted: the helper, driven as
// HomepageLauncher drives it, or the bare view.
class PagePainter
{
public:
    explicit PagePainter(const QString &program)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, {});
    }
    ~PagePainter()
    {
        m_process.write(BrowserChannel::quitCommand());
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(waitMs)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Milliseconds from `press` until the page of the next "open" has painted; -1 on no answer.
    double open(const QElapsedTimer &press)
    {
        m_process.write(BrowserChannel::openCommand({QStringLiteral(BROWSER_HOMEPAGE), 0}));
        ++m_expected;
        while (m_output.count(BrowserChannel::paintedReport()) < m_expected) {
            if (!m_process.waitForReadyRead(waitMs))
                return -1;
            m_output += m_process.readAllStandardOutput();
        }
        return press.nsecsElapsed() / 1e6;
    }

private:
    QProcess m_process;
    QByteArray m_output;
    qsizetype m_expected = 0;
};

struct PaintTimes
{
    std::vector<double> first, later;
};

// The first window's press starts the program, as the drill program's first press starts the
// helper; the later window's press goes to the running program, its first window still open.
void measurePress(const QString &program, PaintTimes &times)
{
    QElapsedTimer press;
    press.start();
    PagePainter painter(program);
    times.first.push_back(painter.open(press));
    // A child's second press comes a while after the first page.
    QThread::msleep(500);
    press.restart();
    times.later.push_back(painter.open(press));
}

void reportPresses()
{
    const QString helper = QStringLiteral(BROWSER_HELPER_PATH);
    const QString bare = QStringLiteral(BROWSER_BARE_PATH);
    PaintTimes warm, helperTimes, bareTimes;
    measurePress(helper, warm); // warms the file cache
    measurePress(bare, warm);
    for (int i = 0; i < runs; ++i) {
        // Alternating, so that neither side always runs on a machine the other has just warmed.
        if (i % 2 == 0) {
            measurePress(helper, helperTimes);
            measurePress(bare, bareTimes);
        } else {
            measurePress(bare, bareTimes);
            measurePress(helper, helperTimes);
        }
    }
    std::printf("\npress of \"ホームページへ\" until the homepage has painted (median of %d runs, "
                "alternating)\n",
        runs);
    std::printf("%-36s %12s %12s %8s\n", "", "helper", "bare view", "ratio");
    const auto row
        = [](const char *what, const std::vector<double> &ours, const std::vector<double> &bare) {
              const double a = median(ours), b = median(bare);
              std::printf("%-36s %9.1f ms %9.1f ms %7.2fx%s\n", what, a, b, a / b,
                  a <= 1.2 * b ? "" : "  (over the 1.2x target)");
          };
    row("first window (engine start included)", helperTimes.first, bareTimes.first);
    row("later window", helperTimes.later, bareTimes.later);
    std::fflush(stdout);
}

}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    // --presses: only the homepage's first paint.
    if (app.arguments().contains(QStringLiteral("--presses"))) {
        reportPresses();
        return 0;
    }
    const QString probe = QStringLiteral(BROWSER_PROBE_PATH);
    const QString probeWebEngine = QStringLiteral(BROWSER_PROBE_WEBENGINE_PATH);
    std::printf(
        "window of 100 widgets, start to first paint (median of %d runs), resident memory\n", runs);
    report("plain (what the drill program is)", probe, {});
    report("plain + HomepageLauncher constructed", probe, {QStringLiteral("--launcher")});
    report("plain + Qt::AA_ShareOpenGLContexts", probe, {QStringLiteral("--share-contexts")});
    report("Qt WebEngine linked, no view created", probeWebEngine, {});
    report("first browser window: helper start to window shown",
        QStringLiteral(BROWSER_HELPER_PATH), {},
        BrowserChannel::openCommand({QStringLiteral(BROWSER_HOMEPAGE), 0}),
        BrowserChannel::windowsReport(1));
    reportPresses();
    return 0;
}
