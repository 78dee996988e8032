#include "children.h"

#include "census.h"
#include "firstpaint.h"
#include "memory.h"

#include "app/application.h"
#include "app/shell.h"
#include "ui/look.h"

#include <QApplication>
#define Q_TEST_QPIXMAPCACHE // flushDetachedPixmaps() is exported, but declared only for Qt's own
                            // tests
#include <QPixmapCache>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// What a measuring run does to Qt's pixmap cache, to find out what the cache holds:
//   keep             nothing, as the program runs
//   clear-pixmaps    QPixmapCache::clear() after every move
//   flush-keys       QPixmapCache::flushDetachedPixmaps() after every move, which is what
//                    the cache's own timer runs every 30 s
//   no-pixmap-cache  QPixmapCache::setCacheLimit(0) before start: nothing is cached
void beforeStart(const QString &variant)
{
    if (variant == QLatin1String("no-pixmap-cache"))
        QPixmapCache::setCacheLimit(0);
}

void afterMove(const QString &variant)
{
    if (variant == QLatin1String("clear-pixmaps"))
        QPixmapCache::clear();
    else if (variant == QLatin1String("flush-keys"))
        QPixmapCache::flushDetachedPixmaps();
}

// The offscreen platform cannot raise a window and says so on every move; the message is
// dropped so that writing it is not measured.
QtMessageHandler standardMessages = nullptr;

void quietOffscreenRaise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("This plugin does not support raise()"))
        return;
    if (standardMessages)
        standardMessages(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

int fail(const QString &why)
{
    std::fprintf(stderr, "drillbench child: %s\n", why.toUtf8().constData());
    return 1;
}

// The program, started as main.cpp starts it, on `screen` once both windows have painted.
bool startShell(Shell &shell, Screen screen)
{
    shell.start();
    if (!FirstPaint({shell.currentScreen(), shell.timer()}).wait())
        return false;
    if (screen != Screen::Form3) {
        shell.moveTo(screen);
        if (!FirstPaint({shell.currentScreen()}).wait())
            return false;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shell.currentScreen() && shell.currentScreen()->screen() == screen;
}

// One move of the program: the current screen discarded, `target` created afresh and shown
// until it has painted and is the active window, the one that takes the keys; the discarded
// screen deleted.
bool programMove(Shell &shell, Screen target)
{
    shell.moveTo(target);
    const bool painted = FirstPaint({shell.currentScreen()}, shell.currentScreen()).wait();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return painted;
}

// How the twin is shown: where Qt puts a new window (the screen's top-left corner, away from
// the mouse pointer) and left inactive; or as the screen is, at the screen's place and made the
// active window, as a desktop would make any window it has just shown.
enum class Showing { AtCorner, LikeScreen };

// The reference move: the plain twin destroyed, built again and shown until it has painted
// (and, shown like the screen, is active).
bool plainMove(std::unique_ptr<QWidget> &window, const Census &census,
    Census::FontChoice fonts = Census::DefaultFonts, Showing showing = Showing::AtCorner,
    QPoint place = {})
{
    window.reset();
    window = census.buildPlainWindow(fonts);
    const bool likeScreen = showing == Showing::LikeScreen;
    if (likeScreen)
        window->move(place);
    window->show();
    if (likeScreen)
        window->activateWindow();
    return FirstPaint({window.get()}, likeScreen ? window.get() : nullptr).wait();
}

// --child startup program|plain|plain-fonts|empty [census list]
int startup(int argc, char **argv, const QStringList &args)
{
    QApplication app(argc, argv);
    const QString kind = args.value(0);
    if (kind == QLatin1String("program")) {
        setUpApplication();
        Shell shell;
        shell.start();
        if (!FirstPaint({shell.currentScreen(), shell.timer()}).wait())
            return fail(QStringLiteral("program did not paint"));
        say(QStringLiteral("painted %1").arg(monotonicNs()));
        return 0;
    }
    if (kind == QLatin1String("plain") || kind == QLatin1String("plain-fonts")) {
        const QList<Census> windows = censusListFromString(args.value(1));
        if (windows.size() != 2)
            return fail(QStringLiteral("plain start-up needs two window censuses"));
        Census::FontChoice fonts = Census::DefaultFonts;
        if (kind == QLatin1String("plain-fonts")) {
            // The design's face is found as in the program.
            Fonts::mapDesignFamily();
            fonts = Census::ScreenFonts;
        }
        std::unique_ptr<QWidget> first = windows[0].buildPlainWindow(fonts);
        std::unique_ptr<QWidget> second = windows[1].buildPlainWindow(fonts);
        first->show();
        second->show();
        if (!FirstPaint({first.get(), second.get()}).wait())
            return fail(QStringLiteral("plain windows did not paint"));
        say(QStringLiteral("painted %1").arg(monotonicNs()));
        return 0;
    }
    if (kind == QLatin1String("empty")) {
        QWidget window;
        window.resize(625, 416);
        window.show();
        if (!FirstPaint({&window}).wait())
            return fail(QStringLiteral("empty window did not paint"));
        say(QStringLiteral("painted %1").arg(monotonicNs()));
        return 0;
    }
    return fail(QStringLiteral("unknown start-up kind %1").arg(kind));
}

// --child census: the program's two start windows, for the plain twins.
int census(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpApplication();
    Shell shell;
    if (!startShell(shell, Screen::Form3))
        return fail(QStringLiteral("program did not start"));
    say(QStringLiteral("census ")
        + censusListToString({Census::of(shell.currentScreen()), Census::of(shell.timer())}));
    return 0;
}

struct Spread
{
    qint64 median, low, high; // median, 10th and 90th percentile
};

Spread spread(std::vector<qint64> samples)
{
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) { return samples[std::size_t(q * double(samples.size() - 1))]; };
    return {at(0.5), at(0.1), at(0.9)};
}

// --child moves <screen> <count> [variant [screen-fonts [like-screen]]]: program moves and
// plain-twin rebuilds, alternately; with "screen-fonts" the twin has the program's fonts, with
// "like-screen" it is shown as the screen is.
int moves(int argc, char **argv, const QStringList &args)
{
    QApplication app(argc, argv);
    setUpApplication();
    const std::optional<Screen> screen = screenNamed(args.value(0));
    const int count = args.value(1).toInt();
    if (!screen || count <= 0)
        return fail(QStringLiteral("moves needs a screen and a count"));
    const QString variant = args.value(2);
    const Census::FontChoice fonts = args.value(3) == QLatin1String("screen-fonts")
        ? Census::ScreenFonts
        : Census::DefaultFonts;
    const Showing showing
        = args.value(4) == QLatin1String("like-screen") ? Showing::LikeScreen : Showing::AtCorner;
    beforeStart(variant);
    Shell shell;
    if (!startShell(shell, *screen))
        return fail(QStringLiteral("program did not reach %1").arg(args.value(0)));
    const Census census = Census::of(shell.currentScreen());
    const QPoint place = shell.currentScreen()->pos();
    std::unique_ptr<QWidget> plain;

    constexpr int warmUp = 20;
    std::vector<qint64> program, reference;
    for (int i = 0; i < warmUp + count; ++i) {
        qint64 start = monotonicNs();
        if (!programMove(shell, *screen))
            return fail(QStringLiteral("a move did not paint"));
        const qint64 programNs = monotonicNs() - start;
        afterMove(variant);
        start = monotonicNs();
        if (!plainMove(plain, census, fonts, showing, place))
            return fail(QStringLiteral("the plain window did not paint"));
        const qint64 plainNs = monotonicNs() - start;
        afterMove(variant);
        if (i >= warmUp) {
            program.push_back(programNs);
            reference.push_back(plainNs);
        }
    }
    for (const auto &[name, samples] : {
             std::pair {"program",   &program},
              {  "plain", &reference}
    }) {
        const Spread s = spread(*samples);
        say(QStringLiteral("move %1 %2 %3 %4 %5")
                .arg(QLatin1String(name))
                .arg(s.median)
                .arg(s.low)
                .arg(s.high)
                .arg(census.items.size()));
    }
    return 0;
}

// --child memory <screen|plain:screen> <checkpoints> <variant>
// Prints "mem <moves> <resident> <heap> <pixmap cache MB> <widgets>" at each checkpoint.
int memory(int argc, char **argv, const QStringList &args)
{
    QApplication app(argc, argv);
    setUpApplication();
    QString subject = args.value(0);
    const bool plainSubject = subject.startsWith(QLatin1String("plain:"));
    if (plainSubject)
        subject = subject.mid(6);
    const std::optional<Screen> screen = screenNamed(subject);
    std::vector<int> checkpoints;
    for (const QString &n : args.value(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        checkpoints.push_back(n.toInt());
    std::sort(checkpoints.begin(), checkpoints.end());
    const QString variant = args.value(2);
    if (!screen || checkpoints.empty())
        return fail(QStringLiteral("memory needs a screen and checkpoints"));
    beforeStart(variant);

    Shell shell;
    if (!startShell(shell, *screen))
        return fail(QStringLiteral("program did not reach %1").arg(subject));
    const Census census = Census::of(shell.currentScreen());
    std::unique_ptr<QWidget> plain;
    if (plainSubject && !plainMove(plain, census))
        return fail(QStringLiteral("the plain window did not paint"));

    int done = 0;
    for (int checkpoint : checkpoints) {
        for (; done < checkpoint; ++done) {
            const bool painted
                = plainSubject ? plainMove(plain, census) : programMove(shell, *screen);
            if (!painted)
                return fail(QStringLiteral("move %1 did not paint").arg(done));
            afterMove(variant);
        }
        say(QStringLiteral("mem %1 %2 %3 %4 %5")
                .arg(done)
                .arg(Memory::residentBytes())
                .arg(Memory::heapInUseBytes())
                .arg(Memory::pixmapCacheMB())
                .arg(QApplication::allWidgets().size()));
    }
    return 0;
}

} // namespace

std::optional<Screen> screenNamed(const QString &name)
{
    for (Screen screen : {Screen::Form3, Screen::Form2, Screen::Form1, Screen::Form6}) {
        if (screenName(screen) == name)
            return screen;
    }
    return std::nullopt;
}

QString screenName(Screen screen)
{
    switch (screen) {
    case Screen::Form3:
        return QStringLiteral("Form3");
    case Screen::Form2:
        return QStringLiteral("Form2");
    case Screen::Form1:
        return QStringLiteral("Form1");
    case Screen::Form6:
        return QStringLiteral("Form6");
    }
    return {};
}

int runChild(int argc, char **argv)
{
    // argv: drillbench --child <mode> <arguments...>
    QStringList args;
    for (int i = 3; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString mode = argc > 2 ? QString::fromLatin1(argv[2]) : QString();
    standardMessages = qInstallMessageHandler(quietOffscreenRaise);
    if (mode == QLatin1String("startup"))
        return startup(argc, argv, args);
    if (mode == QLatin1String("census"))
        return census(argc, argv);
    if (mode == QLatin1String("moves"))
        return moves(argc, argv, args);
    if (mode == QLatin1String("memory"))
        return memory(argc, argv, args);
    return fail(QStringLiteral("unknown mode %1").arg(mode));
}
