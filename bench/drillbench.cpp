// drillbench: start-up, screen-move and memory figures of the program against plain Qt
// references. Run by hand:  build/bench/drillbench [--rounds 20] [--moves 500]
//     [--memory-moves 1000] [--plateau-moves 3000] [--screens Form3,...] [--only
//     startup,moves,memory]
// The platform is QT_QPA_PLATFORM, offscreen when unset.

#include "census.h"
#include "children.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// What the command line can set. A flag that is not given keeps its default here, so a run without
// arguments does the move and memory parts for Form3 alone.
struct Options
{
    int rounds = 20;
    int moves = 500;
    int memoryMoves = 1000;
    int plateauMoves = 3000;
    QList<Screen> screens {Screen::Form3};
    QStringList only;

    // An empty list, the default, selects every part. Otherwise the name has to equal a listed one
    // in full and in case: "move" does not select "moves".
    bool runs(const char *part) const
    {
        return only.isEmpty() || only.contains(QLatin1String(part));
    }
};

// printf checked by the compiler at every call, flushed so that the figures show as they come.
[[gnu::format(printf, 1, 2)]] void print(const char *format, ...)
{
    std::va_list values;
    va_start(values, format);
    std::vprintf(format, values);
    va_end(values);
    std::fflush(stdout);
}

// Runs `drillbench --child <args>` to its end and returns its output lines.
QStringList runChildProcess(const QStringList &args, qint64 *startedNs = nullptr)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList full = QStringList {QStringLiteral("--child")} + args;
    // Read before start(), so that launching the process counts in any time measured from it.
    const qint64 start = monotonicNs();
    child.start(QCoreApplication::applicationFilePath(), full);
    if (startedNs)
        *startedNs = start;
    // The wait has no time limit. It also returns false when the program could not be started, so
    // a failed start, a crash and a non-zero exit code all end in an empty list, which callers
    // take as "no result".
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        std::fprintf(stderr, "drillbench: child %s failed\n", qPrintable(args.value(0)));
        return {};
    }
    // The output ends in a newline, which would otherwise add an empty last line.
    return QString::fromUtf8(child.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The first output line that starts with `tag`, split into fields after the tag.
QStringList field(const QStringList &lines, const QString &tag)
{
    // For the tag "painted", the line "painted 5120000000" gives {"5120000000"}. A missing tag and
    // a tag with nothing after it both give an empty list, so callers need one isEmpty() check for
    // the two cases.
    for (const QString &line : lines) {
        QStringList parts = line.split(QLatin1Char(' '));
        if (parts.value(0) == tag) {
            parts.removeFirst();
            return parts;
        }
    }
    return {};
}

// Takes a copy because it sorts. An even count averages the middle pair: {4, 1, 3, 2} sorts to 1,
// 2, 3, 4 and gives 2.5. An empty list gives 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Nanoseconds to milliseconds: 2500000 becomes 2.5.
double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// Starts one child per kind and round, 80 with the default 20 rounds, and compares the medians.
// `start` is the census main() got from its own child; its text form is handed on, so that the
// plain twins are built from the same widgets the program was counted to have.
void startup(const Options &options, const QList<Census> &start)
{
    const QString censuses = censusListToString(start);
    const QStringList programArgs {QStringLiteral("startup"), QStringLiteral("program")};
    const QStringList plainArgs {QStringLiteral("startup"), QStringLiteral("plain"), censuses};
    const QStringList emptyArgs {QStringLiteral("startup"), QStringLiteral("empty")};
    const QStringList fontsArgs {
        QStringLiteral("startup"), QStringLiteral("plain-fonts"), censuses};
    // The position in this list is also the index into `times`, and the medians below are picked
    // by it. A new kind needs the array size and the inner loop bound changed too.
    const QList<QStringList> kinds {programArgs, plainArgs, emptyArgs, fontsArgs};
    std::vector<double> times[4];
    for (int round = 0; round < options.rounds; ++round) {
        // Taking each kind once per round spreads a slow spell of the machine over all four,
        // instead of letting it fall on one.
        for (int k = 0; k < 4; ++k) {
            qint64 started = 0;
            const QStringList out = runChildProcess(kinds[k], &started);
            const QStringList painted = field(out, QStringLiteral("painted"));
            // One failed child ends the whole part before anything is printed, so no median comes
            // from an incomplete set.
            if (painted.isEmpty())
                return;
            // The child reports a point in time, not a duration, and the parent subtracts its own
            // start. Started at 5000000000 and painted at 5120000000 gives 120 ms. This needs both
            // to read the clock behind monotonicNs().
            times[k].push_back(ms(painted[0].toLongLong() - started));
        }
    }
    const double program = median(times[0]), plain = median(times[1]), empty = median(times[2]);
    const double fonts = median(times[3]);
    int widgets = 0;
    for (const Census &c : start)
        widgets += int(c.items.size());
    print("\nStart-up to first painted frame, fresh process each, median of %d alternated rounds\n",
        options.rounds);
    print("  %-44s %8.1f ms\n", "program (Form3 + Form5, as main.cpp)", program);
    print("  %-44s %8.1f ms\n",
        qPrintable(QStringLiteral("(a) plain twins, %1 stock widgets").arg(widgets)), plain);
    print("  %-44s %8.1f ms\n", "(b) empty window", empty);
    print("  %-44s %8.2f    target <= 1.10\n", "program / (a)", program / plain);
    print("  %-44s %8.2f\n", "(a) / (b)", plain / empty);
    print("  extra reference, not a target: (a) with the program's fonts on its widgets\n");
    print("  %-44s %8.1f ms\n", "(a') plain twins in the screens' fonts", fonts);
    print("  %-44s %8.2f\n", "program / (a')", program / fonts);
}

// "move program|plain <median> <p10> <p90> <widgets>" lines of a moves child, by subject.
struct MoveFigures
{
    // Fields after the word "move": [0] the subject, [1] median, [2] p10 and [3] p90 in
    // nanoseconds, [4] the widget count. A list stays empty if its line did not come, and
    // complete() has to be checked before these are indexed.
    QStringList program, plain;

    // Both lines came, whole.
    bool complete() const { return program.size() >= 5 && plain.size() >= 5; }
};

// One child measures both subjects, so the two sets of figures come from the same process and the
// same run. A failed child yields no lines and therefore an incomplete result.
MoveFigures moveFigures(
    Screen screen, int count, const char *variant, const char *fonts = "", const char *showing = "")
{
    MoveFigures figures;
    for (const QString &line :
        runChildProcess({QStringLiteral("moves"), screenName(screen), QString::number(count),
            QLatin1String(variant), QLatin1String(fonts), QLatin1String(showing)})) {
        const QStringList f = line.split(QLatin1Char(' '));
        // "move plain 2500000 2100000 3900000 42" has six fields; dropping the first leaves the
        // five that complete() asks for. Lines of another shape are passed over.
        if (f.size() == 6 && f[0] == QLatin1String("move"))
            (f[1] == QLatin1String("program") ? figures.program : figures.plain) = f.mid(1);
    }
    return figures;
}

// Makes up to three runs, each with a twin closer to how the screen is set up. A run that comes
// back incomplete ends the function, but the rows already printed stand.
void moves(const Options &options, Screen screen)
{
    const auto row = [](const QString &what, const QStringList &f) {
        print("  %-44s %8.2f ms  (p10 %.2f, p90 %.2f)\n", qPrintable(what), ms(f[1].toLongLong()),
            ms(f[2].toLongLong()), ms(f[3].toLongLong()));
    };
    // Divides the medians as reported; both are in nanoseconds, so the unit cancels out. 3000000
    // against 2500000 gives 1.20.
    const auto ratio = [](const MoveFigures &m) {
        return double(m.program[1].toLongLong()) / double(m.plain[1].toLongLong());
    };
    print("\nScreen move to %s (discard, create, show until painted and active), median of %d, "
          "alternated\n",
        qPrintable(screenName(screen)), options.moves);
    const MoveFigures normal = moveFigures(screen, options.moves, "keep");
    if (!normal.complete())
        return;
    row(QStringLiteral("program: Shell::moveTo()"), normal.program);
    row(QStringLiteral("(a) plain twin, %1 widgets, destroy + rebuild").arg(normal.plain[4]),
        normal.plain);
    print("  %-44s %8.2f    well under 16 ms\n", "program / (a)", ratio(normal));

    // A second run of its own, so the rows above are measured exactly as before.
    const MoveFigures fonts = moveFigures(screen, options.moves, "keep", "screen-fonts");
    if (!fonts.complete())
        return;
    print("  extra reference, not a target: a second run against (a) with the program's fonts\n");
    row(QStringLiteral("program: Shell::moveTo()"), fonts.program);
    row(QStringLiteral("(a') plain twin in the screen's fonts"), fonts.plain);
    print("  %-44s %8.2f\n", "program / (a')", ratio(fonts));

    // The twins above stand in the screen's top-left corner, away from the mouse pointer, and
    // are never made active: on a desktop a new window is activated, and the screen, centred,
    // comes up under the pointer. This twin is shown as the screen is.
    const MoveFigures like
        = moveFigures(screen, options.moves, "keep", "screen-fonts", "like-screen");
    if (!like.complete())
        return;
    print("  a third run against (a') shown as the screen is: at its place, made active\n");
    row(QStringLiteral("program: Shell::moveTo()"), like.program);
    row(QStringLiteral("(a'') (a') at the screen's place, active"), like.plain);
    print("  %-44s %8.2f    target <= 1.15\n", "program / (a'')", ratio(like));
}

// The state of the process at one checkpoint, where `moves` counts from the start of the run and
// not from the previous row.
struct MemoryRow
{
    int moves;
    double residentKB, heapKB;
    int pixmapMB, widgets;
};

QList<MemoryRow> memoryRun(const QString &subject, const QString &checkpoints, const char *variant)
{
    QList<MemoryRow> rows;
    for (const QString &line :
        runChildProcess({QStringLiteral("memory"), subject, checkpoints, QLatin1String(variant)})) {
        const QStringList f = line.split(QLatin1Char(' '));
        // The child reports resident and heap sizes in bytes, which become KB here; the pixmap
        // figure is already in MB and is kept as it is.
        if (f.value(0) == QLatin1String("mem") && f.size() == 6)
            rows.append({f[1].toInt(), f[2].toDouble() / 1024, f[3].toDouble() / 1024, f[4].toInt(),
                f[5].toInt()});
    }
    return rows;
}

// Runs each variant in its own child, which reports at every checkpoint. The growth between two
// checkpoints is what matters, since the first stretch can include one-time allocations that later
// ones do not repeat.
void memory(const Options &options, Screen screen)
{
    const QString name = screenName(screen);
    QList<int> marks {0, options.memoryMoves};
    // With the defaults, 1000 and 3000, the marks are 0, 1000, 2000, 3000. A plateau of 2500 gives
    // 0, 1000, 2000, 2500, the last added below. A plateau at or under memoryMoves leaves just the
    // first two. The step must be above zero for this loop to end, which parse() ensures.
    for (int m = 2 * options.memoryMoves; m <= options.plateauMoves; m += options.memoryMoves)
        marks << m;
    if (marks.last() != options.plateauMoves && options.plateauMoves > options.memoryMoves)
        marks << options.plateauMoves;
    QStringList markText;
    for (int m : marks)
        markText << QString::number(m);
    const QString checkpoints = markText.join(QLatin1Char(','));

    // The cache variants stop at the first mark after 0: they give one growth figure to set beside
    // the program's, without the long plateau run.
    const QString shortCheckpoints = QStringLiteral("0,%1").arg(options.memoryMoves);

    print("\nMemory over moves to %s, fresh process per run, deferred deletes flushed each move\n",
        qPrintable(name));
    print("  %-40s %6s %10s %10s %9s %8s %12s %12s\n", "run", "moves", "RSS KB", "heap KB",
        "pixmap MB", "widgets", "RSS B/move", "heap B/move");
    const auto report = [](const QString &label, const QString &subject, const char *variant,
                            const QString &marks) {
        const QList<MemoryRow> rows = memoryRun(subject, marks, variant);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const MemoryRow &r = rows[i];
            // The first row has nothing before it to grow from, so it carries the label and leaves
            // the per-move columns out.
            if (i == 0) {
                print("  %-40s %6d %10.0f %10.0f %9d %8d\n", qPrintable(label), r.moves,
                    r.residentKB, r.heapKB, r.pixmapMB, r.widgets);
                continue;
            }
            // Growth is taken from the row above, not from the start. From 20000 KB at 1000 moves
            // to 20500 KB at 2000 it is 500 * 1024 / 1000 = 512 bytes per move. Marks rise
            // strictly, so the divisor is not zero.
            const MemoryRow &p = rows[i - 1];
            const double n = r.moves - p.moves;
            print("  %-40s %6d %10.0f %10.0f %9d %8d %12.0f %12.0f\n", "", r.moves, r.residentKB,
                r.heapKB, r.pixmapMB, r.widgets, (r.residentKB - p.residentKB) * 1024 / n,
                (r.heapKB - p.heapKB) * 1024 / n);
        }
    };
    report(QStringLiteral("program"), name, "keep", checkpoints);
    report(QStringLiteral("(a) plain twin"), QStringLiteral("plain:") + name, "keep", checkpoints);
    // Where the growth would sit if it were Qt's pixmap cache.
    report(QStringLiteral("program, QPixmapCache::clear() each move"), name, "clear-pixmaps",
        shortCheckpoints);
    report(QStringLiteral("program, flushDetachedPixmaps() each move"), name, "flush-keys",
        shortCheckpoints);
    report(QStringLiteral("program, QPixmapCache::setCacheLimit(0)"), name, "no-pixmap-cache",
        shortCheckpoints);
    print("  B/move: growth since the row above; heap = bytes malloc has handed out and not taken\n"
          "  back. Target: under 1 KB per move.\n");
}

bool parse(int argc, char **argv, Options &options)
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Looked up ahead for every argument, but skipped over only by the flags that take it. A
        // flag in last place gets an empty value, which toInt() turns into 0.
        const QString value = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
        int *number = arg == QLatin1String("--rounds") ? &options.rounds
            : arg == QLatin1String("--moves")          ? &options.moves
            : arg == QLatin1String("--memory-moves")   ? &options.memoryMoves
            : arg == QLatin1String("--plateau-moves")  ? &options.plateauMoves
                                                       : nullptr;
        if (number) {
            *number = value.toInt();
            ++i;
        } else if (arg == QLatin1String("--screens")) {
            // The default Form3 goes as soon as the flag is seen, so the list holds just the named
            // screens. One unknown name rejects the whole command line.
            options.screens.clear();
            for (const QString &name : value.split(QLatin1Char(','))) {
                if (const auto screen = screenNamed(name))
                    options.screens << *screen;
                else
                    return false;
            }
            ++i;
        } else if (arg == QLatin1String("--only")) {
            options.only = value.split(QLatin1Char(','));
            ++i;
        } else {
            return false;
        }
    }
    // This also catches values that are not numbers, as they became 0. The plateau is left out
    // because memory() accepts any value there and simply adds no marks for a small one.
    return options.rounds > 0 && options.moves > 0 && options.memoryMoves > 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Comes before the parent's application object is created, since a child is this same
    // executable and must not go on into the parent's work.
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);

    // Set in the environment, not just for this process, because the children inherit it and they
    // are the ones that open windows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
            "usage: drillbench [--rounds N] [--moves N] [--memory-moves N] "
            "[--plateau-moves N] [--screens Form3,...] [--only startup,moves,memory]\n");
        return 2;
    }
    print("drillbench: Qt %s, platform %s\n", qVersion(), qgetenv("QT_QPA_PLATFORM").constData());

    // field() split the text at spaces and join() puts the same spaces back, so the census parser
    // sees the text as the child wrote it.
    const QStringList census
        = field(runChildProcess({QStringLiteral("census")}), QStringLiteral("census"));
    if (census.isEmpty())
        return 1;
    const QList<Census> start = censusListFromString(census.join(QLatin1Char(' ')));
    for (const Census &window : start) {
        QStringList kinds;
        for (int k = 0; k < Census::KindCount; ++k) {
            // Kinds that a window has none of are left out of its line.
            if (const int n = window.count(Census::Kind(k)))
                kinds << QStringLiteral("%1 %2").arg(n).arg(
                    QLatin1String(Census::kindName(Census::Kind(k))));
        }
        print("  %s %dx%d: %s\n", qPrintable(window.title), window.size.width(),
            window.size.height(), qPrintable(kinds.join(QLatin1String(", "))));
    }

    if (options.runs("startup"))
        startup(options, start);
    // Start-up is measured once, as it does not depend on the chosen screens; the other two parts
    // repeat for each of them.
    for (Screen screen : options.screens) {
        if (options.runs("moves"))
            moves(options, screen);
        if (options.runs("memory"))
            memory(options, screen);
    }
    return 0;
}
