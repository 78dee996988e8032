#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include <algorithm>
#include <optional>

// The lines the drill program and the browser helper exchange, one a line, each ended by a line
// break. Every line either end writes or reads is made or read here, so the two ends cannot
// drift apart.
//
// The drill program to the helper, on the helper's standard input:
//   open <percent-encoded address> [<user time> [<left>,<top>,<width>,<height> [<startup id>]]]
//                                     a new window on that address
//   quit                              close every window and end
// The user time is the X server time of the child's press that asked for the window, the
// program's _NET_WM_USER_TIME: given to the new window, it tells the window manager that the
// window answers that press, so even a manager that prevents focus stealing brings it to the
// front. 0, or no time at all, where the desktop keeps no such time. The rectangle is the
// button pressed, in the desktop's logical pixels: the window opens on its monitor and leaves
// it uncovered ("-" for none). The startup id is the X11 startup notification the drill program
// began for the press: the new window carries it (_NET_STARTUP_ID), so the desktop sees the
// window as the launch the child asked for, and ends the launch's busy pointer.
//
// The helper to the drill program, on its standard output:
//   windows <count>   the number of its windows open now, each time it changes
//   painted           a window has painted the first page it loaded
namespace BrowserChannel {

struct Open
{
    QString address;
    quint32 userTime = 0;
    QRect keepClear {};
    QByteArray startupId {};
};

inline QByteArray openCommand(const Open &open)
{
    // Percent-encoding keeps any address, even one with a space or a line break, one field.
    QByteArray line = "open " + open.address.toUtf8().toPercentEncoding();
    const bool withId = !open.startupId.isEmpty();
    if (open.userTime != 0 || !open.keepClear.isEmpty() || withId)
        line += ' ' + QByteArray::number(open.userTime);
    if (!open.keepClear.isEmpty()) {
        const QRect &r = open.keepClear;
        line += ' ' + QByteArray::number(r.left()) + ',' + QByteArray::number(r.top()) + ','
            + QByteArray::number(r.width()) + ',' + QByteArray::number(r.height());
    } else if (withId) {
        line += " -";
    }
    if (withId)
        line += ' ' + open.startupId;
    return line + '\n';
}

inline QByteArray quitCommand()
{
    return QByteArrayLiteral("quit\n");
}

inline QByteArray windowsReport(int count)
{
    return "windows " + QByteArray::number(count) + '\n';
}

inline QByteArray paintedReport()
{
    return QByteArrayLiteral("painted\n");
}

// No command is longer: an address the browser opens is at most 2 MiB, three times that once
// percent-encoded, and the fields after it are short.
inline constexpr qsizetype maxLineLength = 8 * 1024 * 1024;

// The complete lines that have arrived, without their line breaks, taken from the front of
// `pending`; a line still arriving stays there for the next read.
inline QList<QByteArray> takeLines(QByteArray &pending)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    qsizetype end;
    while ((end = pending.indexOf('\n', start)) >= 0) {
        lines.append(pending.mid(start, end - start));
        start = end + 1;
    }
    pending.remove(0, start);
    return lines;
}

namespace Detail {
// A plain decimal number of at most `maxDigits` digits; nothing for anything else.
inline std::optional<quint32> plainNumber(const QByteArray &field, qsizetype maxDigits)
{
    const bool digits = !field.isEmpty() && field.size() <= maxDigits
        && std::all_of(field.cbegin(), field.cend(), [](char c) { return c >= '0' && c <= '9'; });
    bool ok = false;
    const quint32 number = digits ? field.toUInt(&ok) : 0;
    return ok ? std::optional<quint32>(number) : std::nullopt;
}
}

// A time that is not a plain decimal 32-bit number is dropped; the window opens without it.
inline quint32 parseUserTime(const QByteArray &field)
{
    return Detail::plainNumber(field, 10).value_or(0);
}

// A rectangle as "left,top,width,height" in plain decimals (the corner may be negative); an empty
// one for anything else.
inline QRect parseRect(const QByteArray &field)
{
    const QList<QByteArray> parts = field.split(',');
    if (parts.size() != 4)
        return {};
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        const QByteArray &part = parts[i];
        const bool plain = !part.isEmpty() && part.size() <= 7
            && std::all_of(part.cbegin() + (part.startsWith('-') && i < 2 ? 1 : 0), part.cend(),
                [](char c) { return c >= '0' && c <= '9'; });
        bool ok = false;
        numbers[i] = plain ? part.toInt(&ok) : 0;
        if (!ok)
            return {};
    }
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

// A startup id of printable ASCII without spaces, as the drill program makes them; an empty one
// for anything else.
inline QByteArray parseStartupId(const QByteArray &field)
{
    const bool printable = field.size() <= 200
        && std::all_of(field.cbegin(), field.cend(), [](char c) { return c > ' ' && c < 127; });
    return printable ? field : QByteArray();
}

// The command of one line without its line break; nothing for a line that is no open command.
// Fields after the startup id are left for later versions of the channel.
inline std::optional<Open> parseOpen(const QByteArray &line)
{
    if (!line.startsWith("open "))
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(5).split(' ');
    Open open;
    open.address = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.value(0)));
    open.userTime = parseUserTime(fields.value(1));
    open.keepClear = parseRect(fields.value(2));
    open.startupId = parseStartupId(fields.value(3));
    return open;
}

inline bool isQuit(const QByteArray &line)
{
    return line == "quit";
}

// The count of a windows report; nothing for a line that is none.
inline std::optional<int> parseWindows(const QByteArray &line)
{
    if (!line.startsWith("windows "))
        return std::nullopt;
    const std::optional<quint32> count = Detail::plainNumber(line.mid(8), 9);
    return count ? std::optional<int>(int(*count)) : std::nullopt;
}

inline bool isPainted(const QByteArray &line)
{
    return line == "painted";
}

} // namespace BrowserChannel
