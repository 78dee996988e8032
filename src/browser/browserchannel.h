#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

// What the drill program says to the browser helper: one command a line on the helper's
// standard input.
//   open <percent-encoded address> [<user time>]
//   quit
// The user time is the X server time of the child's press that asked for the window, the
// program's _NET_WM_USER_TIME: given to the new window, it tells the window manager that the
// window answers that press, so even a manager that prevents focus stealing brings it to the
// front. 0, or no time at all, where the desktop keeps no such time.
// Both programs include this header, so the two ends cannot drift apart.
namespace BrowserChannel {

struct Open
{
    QString address;
    quint32 userTime = 0;
};

inline QByteArray openCommand(const Open &open)
{
    // Percent-encoding keeps any address, even one with a space or a line break, one field.
    QByteArray line = "open " + open.address.toUtf8().toPercentEncoding();
    if (open.userTime != 0)
        line += ' ' + QByteArray::number(open.userTime);
    return line + '\n';
}

// A time that is not a plain decimal 32-bit number is dropped; the window opens without it.
inline quint32 parseUserTime(const QByteArray &field)
{
    const bool digits = !field.isEmpty() && field.size() <= 10
        && std::all_of(field.cbegin(), field.cend(), [](char c) { return c >= '0' && c <= '9'; });
    bool ok = false;
    const quint32 time = digits ? field.toUInt(&ok) : 0;
    return ok ? time : 0;
}

// The command of one line without its line break; nothing for a line that is no open command.
// Fields after the time are left for later versions of the channel.
inline std::optional<Open> parseOpen(const QByteArray &line)
{
    if (!line.startsWith("open "))
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(5).split(' ');
    Open open;
    open.address = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.value(0)));
    open.userTime = parseUserTime(fields.value(1));
    return open;
}

} // namespace BrowserChannel
