#!/usr/bin/env bash
# What a screen reader sees of the program: starts it under Xvfb on a private D-Bus session with
# the accessibility bus running, and prints the accessible tree and the name changes it hears.
# A manual check, not part of CI: it needs at-spi2-core, python3-pyatspi and xvfb.
#   scripts/atspi-check.sh [DISPLAY-NUMBER]   (default: the first free one)
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build build --target piyomaru >/dev/null
server=(-a)
[ $# -eq 0 ] || server=(-n "$1")
exec xvfb-run "${server[@]}" -s "-screen 0 1600x1200x24" dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    bus=$!
    sleep 1
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 build/src/piyomaru &
    app=$!
    /usr/bin/python3 scripts/manual/atspi-check.py piyomaru
    kill $app $bus
'
