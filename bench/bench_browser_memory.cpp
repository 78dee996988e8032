// What the browser helper and its engine hold in memory: after 1, 20 and 100 presses of
// 「ホームページへ」, and at the worst moment of each page that tries to fill it, served by the
// tests' loopback server. Each case starts a fresh helper and ends it; a watchdog ends any case
// whose helper and engine pass 5.5 GB, so the machine is never at risk.
//   browsermemory [--helper PATH]   (another build of the helper, to compare)
#include "browser/browserchannel.h"
#include "browser/helpers/loopbackserver.h"
#include "browser/helpers/processes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

constexpr qint64 watchdogKb = 5500 * 1024;

// The proportional share of memory a process holds, in kB: shared pages counted once over
// all the processes that share them.
qint64 pssKb(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

struct Weight
{
    qint64 helperKb = 0;
    qint64 engineKb = 0;
    qint64 total() const { return helperKb + engineKb; }
};

Weight weigh(qint64 helper)
{
    Weight weight;
    weight.helperKb = pssKb(helper);
    for (qint64 pid : Processes::descendants(helper))
        weight.engineKb += pssKb(pid);
    return weight;
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class Helper
{
public:
    explicit Helper(const QString &program)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
            [this] { m_output += m_process.readAllStandardOutput(); });
        m_process.start(program, {});
        m_process.waitForStarted();
    }
    ~Helper()
    {
        m_process.write(BrowserChannel::quitCommand());
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    void open(const QString &address)
    {
        m_process.write(BrowserChannel::openCommand({address, 0}));
    }
    qsizetype painted() const { return m_output.count(BrowserChannel::paintedReport()); }
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }
    // The heaviest weight seen over `ms`, sampled every 100 ms; the helper and its engine are
    // killed at the watchdog's limit.
    Weight peak(int ms, bool *watchdog)
    {
        Weight heaviest;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms && running()) {
            const Weight now = weigh(pid());
            if (now.total() > heaviest.total())
                heaviest = now;
            if (now.total() > watchdogKb) {
                for (qint64 child : Processes::descendants(pid()))
                    ::kill(pid_t(child), SIGKILL);
                m_process.kill();
                *watchdog = true;
                break;
            }
            wait(100);
        }
        return heaviest;
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

void print(const char *what, const Weight &weight, const char *note = "")
{
    std::printf("%-44s helper %7.0f MB  engine %7.0f MB  total %7.0f MB %s\n", what,
        weight.helperKb / 1024.0, weight.engineKb / 1024.0, weight.total() / 1024.0, note);
    std::fflush(stdout);
}

}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype given = args.indexOf(QStringLiteral("--helper"));
    const QString program = given > 0 ? args.value(given + 1) : QStringLiteral(BROWSER_HELPER_PATH);
    LoopbackServer server;

    std::printf("helper %s, proportional memory (PSS)\n", qPrintable(program));
    for (int presses : {1, 20, 100}) {
        Helper helper(program);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < presses; ++i)
            helper.open(QStringLiteral(BROWSER_HOMEPAGE));
        // Every window that opens paints its homepage; windows past the helper's limit never
        // open. Done once no window has painted for five seconds.
        qsizetype painted = 0;
        QElapsedTimer quiet;
        quiet.start();
        while (clock.elapsed() < 120000 && (painted == 0 || quiet.elapsed() < 5000)) {
            wait(250);
            if (helper.painted() != painted) {
                painted = helper.painted();
                quiet.restart();
            }
        }
        bool watchdog = false;
        const Weight weight = helper.peak(1000, &watchdog);
        const QByteArray what = QByteArray::number(presses) + " presses, "
            + QByteArray::number(helper.painted()) + " windows painted";
        print(what.constData(), weight, watchdog ? "(watchdog)" : "");
    }

    struct Hostile
    {
        const char *what;
        const char *path;
        int ms;
    };
    static constexpr Hostile hostile[] = {
        {                      "homepage alone",             "",  3000},
        {          "typed arrays grown to 4 GB",   "/grow/4096", 10000},
        {             "a 2 GB text/html stream", "/stream/2048", 15000},
        {"address fragment changed every 10 ms",        "/hash", 10000},
    };
    for (const Hostile &page : hostile) {
        Helper helper(program);
        const QString address = *page.path ? server.address(QString::fromLatin1(page.path))
                                           : QStringLiteral(BROWSER_HOMEPAGE);
        helper.open(address);
        bool watchdog = false;
        const Weight weight = helper.peak(page.ms, &watchdog);
        print(page.what, weight, watchdog ? "(ended by the watchdog)" : "");
    }
    return 0;
}
