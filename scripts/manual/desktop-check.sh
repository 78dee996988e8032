#!/usr/bin/env bash
# scripts/manual/desktop-check.sh [:DISPLAY] [openbox|xfwm4]...   (by hand, not in CI)
# Shows: what real window managers make of the program's windows. Starts Xvfb with openbox on
#   :DISPLAY, then with xfwm4 and its focus-stealing prevention on on the display after it, runs
#   the program on each and reports, for the start screen and the timer, the title-bar buttons
#   the window manager offers (its _NET_WM_ALLOWED_ACTIONS, next to the Motif hints the program
#   sets), where the frame stands, what minimise, maximise, full screen, close and Alt+F4 do, and
#   whether a browser window opened by a second press of "ホームページへ" is the active window.
#   The window managers named run in that order; both by default.
# Needs: xvfb, openbox, xfwm4, xfconf, dbus-x11, xdotool, wmctrl, x11-utils, imagemagick
#   (installed if missing); its own Xvfb on :DISPLAY and the display after it (default :73, :74).
# Takes: about 1 minute for both window managers.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/display.sh
if [[ ${1:-} == :* ]]; then
    pick_display "$1" 73
    shift
else
    pick_display "" 73
fi
. scripts/lib/xfwm4.sh

needed=(xvfb openbox xfwm4 xfconf dbus-x11 xdotool wmctrl x11-utils imagemagick)
. scripts/lib/packages.sh
install_missing "${needed[@]}"
cmake --build build --target piyomaru piyomaru-browser >/dev/null
program=$PWD/build/src/piyomaru
work=$(mktemp -d)
# Whatever stops the check, nothing it started outlives it.
started=()
cleanup() {
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[i]}" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# Twips of the design, for the buttons the check presses on the start screen (Form3): centres.
px() { echo $((($1 + $2 / 2) / 15)); }
timer_button=("$(px 2760 975)" "$(px 5400 375)")    # Command16 "じかん"
homepage_button=("$(px 6600 1575)" "$(px 4560 495)") # Command9 "ホームページへ"
timer_design_corner="117,143"                        # Form5 at (1755, 2145) twips

# Polls a command for up to $1 seconds.
wait_for() {
    local seconds=$1
    shift
    for ((i = 0; i < seconds * 10; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }
not_viewable() { ! viewable "$1"; }
net_state() {
    local s
    s=$(xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed -n 's/.*= //p' | sed 's/_NET_WM_STATE_//g')
    echo "${s:-normal}"
}
map_state() { xwininfo -id "$1" 2>/dev/null | sed -n 's/.*Map State: //p'; }
# "shown" or "hidden", with the window manager's state.
presence() {
    if viewable "$1"; then echo "shown ($(net_state "$1"))"; else echo "hidden ($(map_state "$1"), $(net_state "$1"))"; fi
}

# x y width height of the frame around client window $1.
frame_rect() {
    local x y w h l r t b
    read -r x y < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
    read -r w h < <(xwininfo -id "$1" | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}')
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')
    echo $((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))
}
# The frame's centre minus the work area's centre, in pixels.
centre_offset() {
    local fx fy fw fh ax ay aw ah
    read -r fx fy fw fh < <(frame_rect "$1")
    read -r ax ay aw ah < <(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d ',' | awk '{print $1, $2, $3, $4}')
    awk -v fx="$fx" -v fy="$fy" -v fw="$fw" -v fh="$fh" -v ax="$ax" -v ay="$ay" -v aw="$aw" -v ah="$ah" \
        'BEGIN { printf "%+.1f, %+.1f px", (fx + fw / 2) - (ax + aw / 2), (fy + fh / 2) - (ay + ah / 2) }'
}
buttons() {
    local actions out=()
    actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed -n 's/.*= //p')
    [[ $actions == *MINIMIZE* ]] && out+=(minimise)
    [[ $actions == *MAXIMIZE* ]] && out+=(maximise)
    [[ $actions == *CLOSE* ]] && out+=(close)
    [[ $actions == *FULLSCREEN* ]] && out+=("(full screen)")
    [[ $actions == *SHADE* ]] && out+=("(shade)")
    echo "${out[*]:-none}"
}
motif() {
    local flags functions decorations out=()
    read -r flags functions decorations < <(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ',' | awk '{print $1, $2, $3}')
    [ -n "${flags:-}" ] || { echo "none"; return; }
    if ((flags & 1)); then
        ((functions & 1)) && out+=(all)
        ((functions & 2)) && out+=(resize)
        ((functions & 4)) && out+=(move)
        ((functions & 8)) && out+=(minimise)
        ((functions & 16)) && out+=(maximise)
        ((functions & 32)) && out+=(close)
        echo -n "functions ${out[*]:-none}"
    fi
    ((flags & 2)) && echo -n "; decorations $decorations"
    echo
}
describe() {
    local id=$1
    local class icon
    class=$(xprop -id "$id" WM_CLASS | sed -n 's/.*= //p')
    icon=$(xprop -id "$id" _NET_WM_ICON 2>/dev/null | grep -c "Icon (" || true)
    echo "    allowed actions:   $(buttons "$id")"
    echo "    Motif hints:       $(motif "$id")"
    echo "    WM_CLASS:          $class; icons in _NET_WM_ICON: $icon"
    echo "    frame:             $(frame_rect "$id" | awk '{printf "%dx%d at %d,%d", $3, $4, $1, $2}')" \
         "(extents $(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p'))"
}
# Runs "$3..." and tells how often the window manager changed window $1's property $2
# meanwhile, and its value now.
through() {
    local id=$1 prop=$2 log changes now
    shift 2
    log=$(mktemp -p "$work")
    xev -id "$id" -event property >"$log" 2>/dev/null &
    local spy=$!
    sleep 0.2
    "$@"
    settle
    kill $spy
    changes=$(grep -c "($prop)" "$log" || true)
    if [ "$prop" = WM_STATE ]; then
        now=$(xprop -id "$id" WM_STATE 2>/dev/null | sed -n 's/.*window state: *//p')
    else
        now=$(net_state "$id")
    fi
    echo "$changes times, now ${now:-none}"
}
active_name() { xdotool getactivewindow getwindowname 2>/dev/null || echo none; }
click_on() { # window x y
    xdotool mousemove --window "$1" "$2" "$3" click 1
}
settle() { sleep 0.7; }

# What maximise, full screen, shade and the close button do to a window, in that order.
maximise_to_close() {
    local window=$1 before after went
    before=$(frame_rect "$window")
    went=$(through "$window" _NET_WM_STATE wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz)
    after=$(frame_rect "$window")
    echo "    maximise:          $(presence "$window"), frame $([ "$before" = "$after" ] && echo unchanged || echo "moved/resized: $before -> $after"); _NET_WM_STATE changed $went"
    went=$(through "$window" _NET_WM_STATE wmctrl -i -r "$window" -b add,fullscreen)
    after=$(frame_rect "$window")
    echo "    full screen:       $(presence "$window"), frame $([ "$before" = "$after" ] && echo unchanged || echo "moved/resized: $before -> $after"); _NET_WM_STATE changed $went"
    wmctrl -i -r "$window" -b add,shaded
    settle
    echo "    shade:             $(presence "$window")"
    wmctrl -i -r "$window" -b remove,shaded
    wmctrl -i -c "$window"
    settle
    echo "    close button:      $(presence "$window")"
}

check_wm() {
    local wm=$1 display=$2
    export DISPLAY=:$display
    echo "=== $wm on $DISPLAY"
    if xdpyinfo >/dev/null 2>&1; then
        echo "display $DISPLAY is taken by another X server"
        return 1
    fi
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    local xvfb=$!
    started+=("$xvfb")
    wait_for 10 xdpyinfo || { echo "Xvfb did not start"; return 1; }
    local wmpid
    case $wm in
        openbox)
            openbox --sm-disable >/dev/null 2>&1 &
            wmpid=$!
            started+=("$wmpid")
            ;;
        xfwm4)
            # xfwm4 reads its settings from xfconfd on the session bus, which keeps them in
            # a settings folder of the check's own.
            export XDG_CONFIG_HOME=$work
            xfwm4_settings "$work"
            eval "$(dbus-launch --sh-syntax)"
            started+=("$DBUS_SESSION_BUS_PID")
            xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 &
            wmpid=$!
            started+=("$wmpid")
            ;;
    esac
    wait_for 10 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
        || { echo "$wm did not start"; kill $xvfb; return 1; }
    [ "$wm" = xfwm4 ] && echo "    prevent_focus_stealing: $(xfconf-query -c xfwm4 -p /general/prevent_focus_stealing)"

    env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" >"$work/$wm.log" 2>&1 &
    local app=$!
    started+=("$app")
    local form3 form5
    wait_for 20 window_named '足し算\(筆算）' && wait_for 20 window_named 'じかんだよーん！' \
        || { echo "the program's windows did not appear"; kill $app $wmpid $xvfb; return 1; }
    form3=$(window_named '足し算\(筆算）')
    form5=$(window_named 'じかんだよーん！')
    settle

    echo "  Form3 (drill screen)"
    describe "$form3"
    echo "    frame centre:      $(centre_offset "$form3") from the work area's centre"
    echo "  Form5 (timer)"
    describe "$form5"
    echo "    frame corner:      $(frame_rect "$form5" | awk '{print $1 "," $2}') (design: $timer_design_corner)"

    # The title bars as drawn, for a look at the buttons.
    local shot=/tmp/desktop-check-$wm.png
    import -window root -crop 1280x360+0+120 +repage "$shot" 2>/dev/null && echo "  title bars: $shot"

    echo "  what the desktop's means do to Form3"
    local went
    went=$(through "$form3" WM_STATE xdotool windowminimize "$form3")
    echo "    minimise:          $(presence "$form3"), active: $([ "$(xdotool getactivewindow)" = "$form3" ] && echo yes || echo no); WM_STATE changed $went"
    maximise_to_close "$form3"
    xdotool windowactivate --sync "$form3" 2>/dev/null || true
    local pressed_on
    pressed_on=$(active_name)
    xdotool key --clearmodifiers alt+F4
    settle
    echo "    Alt+F4:            $(presence "$form3"); pressed with \"$pressed_on\" active"
    echo "    still centred:     $(centre_offset "$form3")"

    echo "  what the desktop's means do to Form5"
    went=$(through "$form5" WM_STATE xdotool windowminimize "$form5")
    echo "    minimise:          $(presence "$form5"); WM_STATE changed $went"
    click_on "$form3" "${timer_button[@]}"
    settle
    echo "    then \"じかん\":      $(presence "$form5"), frame corner $(frame_rect "$form5" | awk '{print $1 "," $2}')"
    maximise_to_close "$form5"
    click_on "$form3" "${timer_button[@]}"
    settle
    echo "    then \"じかん\":      $(presence "$form5"), frame corner $(frame_rect "$form5" | awk '{print $1 "," $2}')"
    # The timer takes no focus, so the keys go to whichever window has it.
    xdotool windowactivate --sync "$form5" 2>/dev/null || true
    pressed_on=$(active_name)
    xdotool key --clearmodifiers alt+F4
    settle
    echo "    Alt+F4:            $(presence "$form5"); pressed with \"$pressed_on\" active"
    click_on "$form3" "${timer_button[@]}"
    settle
    echo "    then \"じかん\":      $(presence "$form5"), frame corner $(frame_rect "$form5" | awk '{print $1 "," $2}')"

    # A parent switching to another workspace and back: nothing may come along, or be gone.
    wmctrl -s 1
    settle
    echo "  other workspace:     Form3 $(presence "$form3"), Form5 $(presence "$form5"), workspace now $(wmctrl -d | awk '$2 == "*" {print $1}')"
    wmctrl -s 0
    settle
    echo "  and back:            Form3 $(presence "$form3"), Form5 $(presence "$form5")"

    echo "  browser windows from \"ホームページへ\""
    browsers() { xdotool search --onlyvisible --classname '^piyomaru-browser$' 2>/dev/null | grep -vx -e "$form3" -e "$form5" || true; }
    count_is() { [ "$(browsers | wc -l)" -eq "$1" ]; }
    click_on "$form3" "${homepage_button[@]}"
    if wait_for 60 count_is 1; then
        local first second
        first=$(browsers)
        settle
        echo "    first press:       active window: $(xdotool getactivewindow getwindowname 2>/dev/null)"
        click_on "$form3" "${homepage_button[@]}"
        if wait_for 30 count_is 2; then
            second=$(browsers | grep -vx "$first")
            settle
            echo "    second press:      the new browser is the active window: $([ "$(xdotool getactivewindow)" = "$second" ] && echo yes || echo "no (active: $(xdotool getactivewindow getwindowname))")"
            echo "    browser window:    allowed actions: $(buttons "$second"); WM_CLASS $(xprop -id "$second" WM_CLASS | sed -n 's/.*= //p')"
            echo "                       icons in _NET_WM_ICON: $(xprop -id "$second" _NET_WM_ICON | grep -c "Icon (" || true); title: \"$(xdotool getwindowname "$second")\""
        else
            echo "    second press:      no second browser window within 30 s"
        fi
    else
        echo "    first press:       no browser window within 60 s"
    fi

    click_on "$form3" "$(px 4920 1215)" "$(px 4680 375)" # Command6 "ひき算に行く"
    local form2=""
    if wait_for 10 window_named '引き算\(筆算）'; then
        form2=$(window_named '引き算\(筆算）')
        settle
        echo "  Form2 after \"ひき算に行く\": frame centre $(centre_offset "$form2") from the work area's centre"
        click_on "$form2" "$(px 5640 1335)" "$(px 5760 375)" # Command3 "終わる"
    else
        echo "  \"ひき算に行く\": no subtraction screen"
        click_on "$form3" "$(px 4920 1215)" "$(px 5760 375)" # Command3 "終わる"
    fi
    if wait_for 10 bash -c "! kill -0 $app"; then echo "  \"終わる\": the program ended"; else echo "  \"終わる\": still running"; kill $app; fi
    kill $wmpid 2>/dev/null || true
    [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null && unset DBUS_SESSION_BUS_PID
    kill $xvfb 2>/dev/null || true
    wait $xvfb 2>/dev/null || true
}

base=$display_number
wms=("$@")
[ ${#wms[@]} -gt 0 ] || wms=(openbox xfwm4)
for wm in "${wms[@]}"; do
    case $wm in
        openbox) check_wm openbox "$base" ;;
        xfwm4) check_wm xfwm4 $((base + 1)) ;;
        *) echo "unknown window manager: $wm" >&2; exit 2 ;;
    esac
done
