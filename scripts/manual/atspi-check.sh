#!/usr/bin/env bash
# scripts/manual/atspi-check.sh [:DISPLAY]                         (by hand, not in CI)
# Shows: what a screen reader sees of the program. Starts it under Xvfb on a private D-Bus
#   session with the accessibility bus running, and prints the accessible tree and the name
#   changes it hears on a grading.
# Needs: at-spi2-core, python3-pyatspi, xvfb (installed if missing); its own Xvfb on :DISPLAY
#   (default :76).
# Takes: about 5 s.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/display.sh
pick_display "${1:-}" 76
. scripts/lib/packages.sh
install_missing at-spi2-core python3-pyatspi xvfb xauth
cmake --build build --target piyomaru >/dev/null
exec xvfb-run -n "$display_number" -s "-screen 0 1600x1200x24" dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    bus=$!
    sleep 1
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 build/src/piyomaru &
    app=$!
    /usr/bin/python3 scripts/manual/atspi-check.py piyomaru
    kill $app $bus
'
