#!/usr/bin/env bash
# scripts/manual/print-check.sh [:DISPLAY]                         (by hand, not in CI)
# Shows: printing as a parent meets it, with the real dialogs the tests replace. The program is
#   started, Ctrl+P pressed before any problem is set (the message), then after "2桁+2桁" (the
#   print dialog of the printer module, with its 「こたえ」 tab, cancelled), and the background's
#   right-click menu opened. Prints which windows appeared and leaves pictures in
#   build/print-check/.
# Needs: xvfb, xdotool, imagemagick (installed if missing); its own Xvfb on :DISPLAY (default :81).
# Takes: about 15 s.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/display.sh
pick_display "${1:-}" 81
. scripts/lib/packages.sh
install_missing xvfb xdotool imagemagick
cmake --build build --target piyomaru >/dev/null
out=build/print-check
mkdir -p "$out"

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp &
xvfb=$!
export DISPLAY=$display
sleep 1
QT_QPA_PLATFORM=xcb build/src/piyomaru 2>"$out/stderr.txt" &
app=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT

windowOf() { xdotool search --sync --onlyvisible --name "$1" | head -1; }
shot() { sleep 1; import -window root "$out/$1.png"; }
seen() { xdotool search --onlyvisible --name "$1" >/dev/null && echo "shown: $1" || echo "missing: $1"; }

screen=$(windowOf '足し算')
xdotool windowactivate --sync "$screen" 2>/dev/null || xdotool windowfocus --sync "$screen"
eval "$(xdotool getwindowgeometry --shell "$screen")"
echo "screen $screen at $X,$Y"

xdotool key --window "$screen" ctrl+p
sleep 1
seen 'ぴよまる'
shot 1-no-problems
xdotool key Return
sleep 1

# "2桁+2桁" (Command4) stands at 3480, 4800 twips, 975 × 375: its middle is (264, 332) px.
xdotool mousemove --window "$screen" 264 332 click 1
sleep 0.5
xdotool key --window "$screen" ctrl+p
sleep 2
seen 'プリントする'
shot 2-print-dialog
xdotool key Escape
sleep 1
seen 'プリントする'

# A spot of background between the keypad and the homepage button.
xdotool mousemove --window "$screen" 600 20 click 3
sleep 1
shot 3-menu
xdotool key Escape
echo "pictures in $out; program messages:"
grep -v XDG_RUNTIME_DIR "$out/stderr.txt" || true
