#!/usr/bin/env bash
# scripts/manual/print-check.sh [:DISPLAY]                         (by hand, not in CI)
# Shows: printing as a parent meets it, with the real dialogs the tests replace, through a CUPS
#   daemon of the check's own (tests/print/helpers/privatecups.sh). The program is started,
#   Ctrl+P pressed before any problem is set (the message), then after "2桁+2桁": the print
#   dialog with its 「もんだいとこたえ」 page, cancelled; Return on a queue that rejects jobs (the
#   message offering the PDF); Return on a cups-pdf queue that prints (the job CUPS completed);
#   and the background's right-click menu opened. Prints which windows appeared and what CUPS
#   did, and leaves pictures in build/print-check/.
# Needs: xvfb, xdotool, imagemagick, cups, printer-driver-cups-pdf (installed if missing), root
#   for cups-pdf; its own Xvfb on :DISPLAY (default :81).
# Takes: about 30 s.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/display.sh
pick_display "${1:-}" 81
. scripts/lib/packages.sh
install_missing xvfb xdotool imagemagick cups printer-driver-cups-pdf
cmake --build build --target piyomaru piyomaru-printer >/dev/null
out=build/print-check
mkdir -p "$out"
cups=$(mktemp -d)
# cupsd's filters run as lp, which must reach the daemon's folder.
chmod 755 "$cups"
socket=$(tests/print/helpers/privatecups.sh "$cups/cups")
export CUPS_SERVER=$socket
lpadmin -h "$socket" -d rejecting

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp &
xvfb=$!
export DISPLAY=$display
sleep 1
QT_QPA_PLATFORM=xcb build/src/piyomaru 2>"$out/stderr.txt" &
app=$!
trap 'kill $app $xvfb "$(cat "$cups/cups/pid")" 2>/dev/null || true; sleep 1; rm -rf "$cups"' EXIT

windowOf() { xdotool search --sync --onlyvisible --name "$1" | head -1; }
shot() { sleep 1; import -window root "$out/$1.png"; }
seen() { xdotool search --onlyvisible --name "$1" >/dev/null && echo "shown: $1" || echo "missing: $1"; }

screen=$(windowOf '足し算')
# No window manager hands the focus back when a dialog closes.
focusScreen() { xdotool windowactivate --sync "$screen" 2>/dev/null || xdotool windowfocus --sync "$screen"; }
focusScreen
eval "$(xdotool getwindowgeometry --shell "$screen")"
echo "screen $screen at $X,$Y"

xdotool key ctrl+p
sleep 1
seen 'ぴよまる'
shot 1-no-problems
xdotool key Return
sleep 1

# "2桁+2桁" (Command4) stands at 3480, 4800 twips, 975 × 375: its middle is (264, 332) px.
focusScreen
xdotool mousemove --window "$screen" 264 332 click 1
sleep 0.5
xdotool key ctrl+p
sleep 2
seen 'プリントする'
shot 2-print-dialog
xdotool key Escape
sleep 1
seen 'プリントする'

# The queue CUPS preselects rejects jobs: Return prints into it.
focusScreen
xdotool key ctrl+p
sleep 2
xdotool key Return
sleep 2
seen 'ぴよまる'
shot 3-rejected
xdotool key Escape
sleep 1
echo "the rejecting queue, and the jobs CUPS holds for it (none: the program asked first):"
lpstat -h "$socket" -a rejecting
lpstat -h "$socket" -W all -o rejecting

lpadmin -h "$socket" -d accepting
focusScreen
xdotool key ctrl+p
sleep 2
seen 'プリントする'
shot 4-print-dialog-accepting
xdotool key Return
for _ in $(seq 30); do
    lpstat -h "$socket" -W completed -o accepting | grep -q . && break
    sleep 1
done
seen 'ぴよまる'
echo "jobs CUPS completed on the accepting queue:"
lpstat -h "$socket" -W completed -o accepting
echo "the jobs' pages, as CUPS counted them:"
cat "$cups/cups/log/page_log" 2>/dev/null || true
echo "cups-pdf writes what it printed into ~/PDF (Debian's /etc/cups/cups-pdf.conf)"

# A spot of background between the keypad and the homepage button.
focusScreen
xdotool mousemove --window "$screen" 600 20 click 3
sleep 1
shot 5-menu
xdotool key Escape
echo "pictures in $out; program messages:"
grep -v XDG_RUNTIME_DIR "$out/stderr.txt" || true
