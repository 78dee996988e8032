#pragma once

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>

#include <algorithm>

// The processes a browser test starts, as /proc shows them.
namespace Processes {

// Gone, or dead and waiting only to be reaped.
inline bool ended(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    const qsizetype end = fields.lastIndexOf(')');
    return end < 0 || fields.mid(end + 2, 1) == "Z";
}

inline bool allEnded(const QList<qint64> &processes)
{
    return std::all_of(processes.cbegin(), processes.cend(), ended);
}

// Every process descending from `pid` now: the engine's zygotes, its renderers and their
// helpers.
inline QList<qint64> descendants(qint64 pid)
{
    QHash<qint64, qint64> parents;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 process = entry.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...", where the name may hold blanks and parentheses.
        const QByteArray fields = stat.readAll();
        parents.insert(
            process, fields.mid(fields.lastIndexOf(')') + 2).split(' ').value(1).toLongLong());
    }
    QList<qint64> found;
    QList<qint64> next {pid};
    while (!next.isEmpty()) {
        const qint64 parent = next.takeFirst();
        for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
            if (it.value() == parent) {
                found << it.key();
                next << it.key();
            }
        }
    }
    return found;
}

}
