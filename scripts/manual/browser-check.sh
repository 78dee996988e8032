#!/usr/bin/env bash
# scripts/manual/browser-check.sh [:DISPLAY]                       (by hand, not in CI)
# Shows: the homepage browser on a real X11 desktop. Starts Xvfb with xfwm4, its focus-stealing
#   prevention switched on, runs the program, presses "ホームページへ" with the mouse (twice, with
#   a click on the drill screen in between) and reports for each browser window what the title
#   bar is told while the caption is still empty and once the page is shown, and whether the new
#   window is the active one on top of the stack. It then types addresses with the keyboard,
#   ended by Return and by the keypad's Enter, and lists every title the helper writes on its
#   windows, from the first, under xtrace on the display after :DISPLAY.
# Needs: xvfb, xfwm4, xfconf, xdotool, x11-utils, dbus, xtrace (installed if missing); its own
#   Xvfb on :DISPLAY and the display after it (default :83 and :84).
# Takes: about 20 s.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/display.sh
pick_display "${1:-}" 83
. scripts/lib/xfwm4.sh
. scripts/lib/packages.sh
install_missing xvfb xfwm4 xfconf xdotool x11-utils dbus xtrace
cmake --build build --target piyomaru piyomaru-browser >/dev/null

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
xfwm4_settings "$work"

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp &
for _ in $(seq 50); do xprop -display "$display" -root >/dev/null 2>&1 && break; sleep 0.1; done

export DISPLAY="$display" XDG_CONFIG_HOME="$work" work
dbus-run-session -- bash -s <<'EOF'
set -euo pipefail
xfwm4 --compositor=off >/dev/null 2>&1 &
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && break; sleep 0.1; done
sleep 1
echo "xfwm4 prevent_focus_stealing: $(xfconf-query -c xfwm4 -p /general/prevent_focus_stealing)"

build/src/piyomaru >"$work/program.log" 2>&1 &
program=$!
drill=""
for _ in $(seq 100); do
    drill=$(xdotool search --all --onlyvisible --pid "$program" --name '足し算' 2>/dev/null | head -1) && break
    sleep 0.1
done
sleep 1

active() { xprop -root _NET_ACTIVE_WINDOW | grep -o "0x[0-9a-f]*" | head -1; }
top() { xprop -root _NET_CLIENT_LIST_STACKING | tr ',' '\n' | tail -1 | tr -d ' '; }
# _NET_WM_USER_TIME of a window, read where the window keeps it.
usertime() {
    local w
    w=$(xprop -id "$1" _NET_WM_USER_TIME_WINDOW | grep -o '0x[0-9a-f]*' || echo "$1")
    xprop -id "$w" _NET_WM_USER_TIME | grep -o '[0-9]*$' || echo none
}
hex() { printf '0x%x' "$1"; }

# The helper's windows that the window manager manages, oldest first.
browsers() {
    local helper
    helper=$(ps --ppid "$program" -o pid=,args= | awk '/piyomaru-browser/ {print $1}')
    [ -n "$helper" ] || return 0
    (xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' || true) | while read -r w; do
        if xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $helper\$"; then echo "$w"; fi
    done
}

press() {
    # "ホームページへ" (Command9) is at (6600, 4560) twips, 1575 x 495 on Form3.
    xdotool mousemove --window "$drill" 492 320 click 1
}

for n in 1 2; do
    before=$(browsers | wc -l)
    # The child first works on the drill screen: a click on an empty spot, then the button.
    xdotool mousemove --window "$drill" 20 300 click 1
    sleep 0.3
    press
    new=""
    for _ in $(seq 300); do
        new=$(browsers | tail -n +"$((before + 1))" | head -1)
        [ -n "$new" ] && break
        sleep 0.05
    done
    if [ -z "$new" ]; then
        echo "press $n: no browser window appeared"
        continue
    fi
    # The title bar's text from the moment the window is managed until the page is shown.
    titles=$(timeout 4 xprop -spy -id "$new" _NET_WM_NAME | sed 's/^_NET_WM_NAME(UTF8_STRING) = //' \
        | uniq | paste -sd '>' || true)
    echo "press $n: browser window $new, title bar: ${titles//>/ → }"
    act=$(active)
    echo "press $n: active window $act ($( [ "$(hex "$act")" = "$(hex "$new")" ] && echo 'the new browser' || echo "not the new browser; drill screen is $(hex "$drill")")), top of stack $(top) ($( [ "$(hex "$(top)")" = "$(hex "$new")" ] && echo 'the new browser' || echo 'not the new browser'))"
    echo "    user time: new browser $(usertime "$new"), drill screen $(usertime "$drill");" \
        "$(xprop -id "$new" _NET_WM_STATE | sed 's/.*= //')"
done
# The real keyboard in the last window: Alt+A to the address box, an address typed over what it
# holds, then Return, and again with the keypad's Enter. Nothing answers on port 9, so each
# address ends on the engine's error page, whose title is the host.
for key in Return KP_Enter; do
    host=$([ "$key" = Return ] && echo 127.0.0.1 || echo localhost)
    xdotool key alt+a ctrl+a
    xdotool type --delay 20 "http://$host:9/"
    xdotool key "$key"
    shown=""
    for _ in $(seq 100); do
        shown=$(xprop -id "$new" _NET_WM_NAME | sed 's/.*= //')
        [ "$shown" = "\"$host\"" ] && break
        sleep 0.05
    done
    echo "typed http://$host:9/ and $key: title bar $shown"
done
kill "$program" 2>/dev/null || true

# Every title the helper writes on its windows, from the first, as the X server receives it:
# the helper alone under xtrace, one window on the homepage and one with an empty caption. Qt
# makes a window's X window anew when the web view needs another kind of surface; each X window
# the helper maps is listed.
proxy=":$(( ${DISPLAY#:} + 1 ))"
mkfifo "$work/commands"
xtrace -n -m 4096 -d "$DISPLAY" -D "$proxy" -o "$work/trace" -- build/src/piyomaru-browser \
    <"$work/commands" >/dev/null 2>&1 &
helper=$!
exec 3>"$work/commands"
echo "open qrc:/homepage/index.html" >&3
sleep 3
echo "open " >&3
sleep 3
echo quit >&3
exec 3>&-
wait "$helper" || true
# "window title" and "map window" lines in the order sent; xtrace writes titles as bytes.
grep -E 'MapWindow|ChangeProperty.*"_NET_WM_NAME"' "$work/trace" | while read -r line; do
    window=$(grep -o 'window=0x[0-9a-f]*' <<<"$line" | head -1 | cut -d= -f2)
    if [[ $line == *MapWindow* ]]; then
        echo "$window map"
    else
        data=${line##*data=}
        data=${data%;}
        if [[ $data == \'* ]]; then data=${data//\'/}; else data=$(printf '%b' "$(sed 's/0x/\\x/g; s/,//g' <<<"$data")"); fi
        echo "$window $data"
    fi
done >"$work/titles"
n=0
for window in $(awk '$2 == "map" {print $1}' "$work/titles"); do
    n=$((n + 1))
    before=$(awk -v w="$window" '$1 == w && $2 == "map" {exit} $1 == w {sub(/^[^ ]* /, ""); print}' \
        "$work/titles" | uniq | paste -sd '>')
    after=$(awk -v w="$window" '$1 == w && $2 == "map" {on = 1; next} on && $1 == w {sub(/^[^ ]* /, ""); print}' \
        "$work/titles" | uniq | paste -sd '>')
    at_map=${before##*>}
    echo "X window $window: title at its map \"$at_map\"; after it: ${after:-nothing}" \
        "(unmapped, written before: ${before//>/ → })" | sed 's/>/ → /g'
done
[ "$n" -gt 0 ] || echo "under xtrace no browser window was mapped"
# What a title bar can show: a window's title at its map and every title after it.
if awk '$2 == "map" {mapped[$1] = 1; print last[$1]; next} {w = $1; sub(/^[^ ]* /, ""); last[w] = $0}
        mapped[w] {print}' "$work/titles" | grep -q piyomaru; then
    echo "a title bar shows the program's file name"
else
    echo "no title bar ever shows the program's file name"
fi
EOF
