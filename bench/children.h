#pragma once

#include "common/drillscreen.h"

#include <QString>

#include <chrono>
#include <optional>

// The measurements that need a fresh process of their own. The parent runs this executable
// again as `drillbench --child <mode> ...` and reads one or more result lines from its output.
int runChild(int argc, char **argv);

std::optional<Screen> screenNamed(const QString &name);
QString screenName(Screen screen);

inline qint64 monotonicNs()
{
    // steady_clock is CLOCK_MONOTONIC on Linux, so parent and child read the same clock.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
