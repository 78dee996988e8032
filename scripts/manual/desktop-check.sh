#!/usr/bin/env bash
# scripts/manual/desktop-check.sh [:DISPLAY] [DESKTOP]...   (by hand, not in CI)
# Shows: what real window managers make of the program's windows. Runs the program under each
#   desktop named (by default all: openbox, xfwm4, kwin, mutter, fluxbox, icewm, i3, and
#   twohead, openbox on two monitors with the primary one on the right), each on its own X
#   server (:DISPLAY, the display after it, and so on, in the order above), with the strongest
#   focus-stealing prevention the window manager has, and reports for the start screen and the
#   timer the title-bar buttons the window manager offers (its _NET_WM_ALLOWED_ACTIONS, next to
#   the Motif hints the program sets), where the frame stands, what minimise, maximise, full
#   screen, roll-up, close and Alt+F4 do, whether the timer was ever flagged as demanding
#   attention, whether a browser window opened by "ホームページへ" is the active window on top,
#   and how far each drill screen stands from the centre of the primary monitor's work area
#   after every move between the screens.
# Needs: xvfb, openbox, xfwm4, xfconf, kwin-x11 with its Breeze decoration, mutter, fluxbox,
#   icewm, i3-wm, Xorg with the dummy driver, dbus-x11, xdotool, wmctrl, x11-utils, xrandr,
#   imagemagick (installed if missing); its own X servers on :DISPLAY and the seven displays
#   after it (default :73 to :80).
# Takes: about 40 seconds for each desktop.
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

needed=(xvfb openbox xfwm4 xfconf kwin-x11 kwin-style-breeze mutter fluxbox icewm i3-wm
        xserver-xorg-core xserver-xorg-video-dummy dbus-x11 xdotool wmctrl x11-utils
        x11-xserver-utils imagemagick)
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
# The area the drill screens centre on: the work area, or the primary monitor where there are
# several (the checks run no panel).
reference_area() {
    if [ "$(xrandr --listmonitors 2>/dev/null | sed -n 's/^Monitors: //p')" -gt 1 ] 2>/dev/null; then
        xrandr --listmonitors | awk '$2 ~ /\*/ {split($3, g, "[/x+]"); print g[5], g[6], g[1], g[3]}'
    elif xprop -root _NET_WORKAREA | grep -q =; then
        xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d ',' | awk '{print $1, $2, $3, $4}'
    else # KWin without Plasma's panel publishes no work area
        xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print 0, 0, d[1], d[2]}'
    fi
}
# The frame's centre minus the reference area's centre, in pixels.
centre_offset() {
    local fx fy fw fh ax ay aw ah
    read -r fx fy fw fh < <(frame_rect "$1")
    read -r ax ay aw ah < <(reference_area)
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
# Whether window $1 is the top of the stacking order of the managed windows.
on_top() {
    local top
    top=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ' ' | tr ',' '\n' | tail -1)
    [ "$((top))" -eq "$(($1))" ] && echo yes || echo "no (top: $(xdotool getwindowname "$((top))" 2>/dev/null))"
}
# Whether the frame of window $1 covers the control at twips (left, top, width, height) $3..$6
# of window $2.
covers() {
    local fx fy fw fh cx cy
    read -r fx fy fw fh < <(frame_rect "$1")
    read -r cx cy < <(xwininfo -id "$2" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
    local bx=$((cx + $3 / 15)) by=$((cy + $4 / 15)) bw=$(($5 / 15)) bh=$(($6 / 15))
    if ((fx < bx + bw && bx < fx + fw && fy < by + bh && by < fy + fh)); then echo yes; else echo no; fi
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
    went=$(through "$window" _NET_WM_STATE wmctrl -i -r "$window" -b add,shaded)
    echo "    roll-up:           $(presence "$window"); _NET_WM_STATE changed $went"
    wmctrl -i -r "$window" -b remove,shaded
    wmctrl -i -c "$window"
    settle
    echo "    close button:      $(presence "$window")"
}

dummy_config() {
    cat >"$1" <<'CONF'
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 3200 1080
    EndSubSection
EndSection
CONF
}

check_wm() {
    local wm=$1 display=$2
    export DISPLAY=:$display
    echo "=== $wm on $DISPLAY"
    if [ "$wm" = twohead ]; then
        display_free "$display" || { echo "display $DISPLAY is taken"; return 1; }
    fi
    if xdpyinfo >/dev/null 2>&1; then
        echo "display $DISPLAY is taken by another X server"
        return 1
    fi
    local xvfb
    if [ "$wm" = twohead ]; then
        # Xorg's dummy driver has outputs RandR can switch on: a 1920 x 1080 one at 0,0 (a
        # television) and the primary 1280 x 1024 one at 1920,0.
        dummy_config "$work/xorg.conf"
        Xorg "$DISPLAY" -noreset -nolisten tcp -config "$work/xorg.conf" \
            -logfile "$work/xorg-$display.log" >/dev/null 2>&1 &
        xvfb=$!
        started+=("$xvfb")
        wait_for 10 xdpyinfo || { echo "Xorg did not start"; return 1; }
        xrandr --addmode DUMMY1 1280x1024
        xrandr --output DUMMY0 --mode 1920x1080 --pos 0x0 \
            --output DUMMY1 --mode 1280x1024 --pos 1920x0 --primary
        xdotool mousemove 300 300
        echo "    monitors:          $(xrandr --listmonitors | awk 'NR > 1 {printf "%s%s%s %s", sep, $4, ($2 ~ /\*/ ? " (primary)" : ""), $3; sep = ", "}')"
    else
        Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb=$!
        started+=("$xvfb")
        wait_for 10 xdpyinfo || { echo "Xvfb did not start"; return 1; }
    fi
    # Every window manager keeps its settings in a folder of the check's own, read through
    # a session bus of its own where it has settings there.
    export XDG_CONFIG_HOME=$work/$wm HOME=$work/$wm
    mkdir -p "$HOME"
    eval "$(dbus-launch --sh-syntax)"
    started+=("$DBUS_SESSION_BUS_PID")
    local wmpid focus_setting=""
    case $wm in
        openbox | twohead)
            openbox --sm-disable >/dev/null 2>&1 &
            ;;
        xfwm4)
            xfwm4_settings "$XDG_CONFIG_HOME"
            xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 &
            focus_setting="prevent_focus_stealing on"
            ;;
        kwin)
            # 4 is "Extreme": no window gets the focus without the user's doing.
            printf '[Windows]\nFocusStealingPreventionLevel=4\n' >"$XDG_CONFIG_HOME/kwinrc"
            KWIN_COMPOSE=N kwin_x11 >"$work/kwin.log" 2>&1 &
            focus_setting="FocusStealingPreventionLevel=4 (Extreme)"
            ;;
        mutter)
            gsettings set org.gnome.desktop.wm.preferences focus-new-windows strict
            mutter --x11 --replace --sm-disable >"$work/mutter.log" 2>&1 &
            focus_setting="focus-new-windows $(gsettings get org.gnome.desktop.wm.preferences focus-new-windows)"
            ;;
        fluxbox)
            mkdir -p "$HOME/.fluxbox"
            printf 'session.screen0.focusNewWindows: false\n' >"$HOME/.fluxbox/init"
            fluxbox -rc "$HOME/.fluxbox/init" >"$work/fluxbox.log" 2>&1 &
            focus_setting="focusNewWindows false"
            ;;
        icewm)
            mkdir -p "$HOME/.icewm"
            printf 'FocusOnMap=0\nFocusOnAppRaise=0\n' >"$HOME/.icewm/preferences"
            icewm >"$work/icewm.log" 2>&1 &
            focus_setting="FocusOnMap=0"
            ;;
        i3)
            printf 'focus_on_window_activation smart\nfont pango:DejaVu Sans 8\n' >"$work/i3.conf"
            i3 -c "$work/i3.conf" >"$work/i3.log" 2>&1 &
            focus_setting="focus_on_window_activation smart (its default)"
            ;;
    esac
    wmpid=$!
    started+=("$wmpid")
    wait_for 30 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
        || { echo "$wm did not start"; kill $xvfb; return 1; }
    [ -n "$focus_setting" ] && echo "    focus setting:     $focus_setting"

    env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" >"$work/$wm.log" 2>&1 &
    local app=$!
    started+=("$app")
    local form3 form5
    wait_for 20 window_named '足し算\(筆算）' && wait_for 20 window_named 'じかんだよーん！' \
        || { echo "the program's windows did not appear"; kill $app $wmpid $xvfb; return 1; }
    form3=$(window_named '足し算\(筆算）')
    form5=$(window_named 'じかんだよーん！')
    # Whether the timer is ever flagged as wanting the user, sampled for the whole run.
    (while xprop -id "$form5" _NET_WM_STATE >>"$work/$wm-attention" 2>/dev/null; do sleep 0.05; done) &
    local sampler=$!
    started+=("$sampler")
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
    # Fluxbox rolls a window up on a double click of its title bar, others maximise it.
    local fx fy fw fh
    read -r fx fy fw fh < <(frame_rect "$form3")
    xdotool mousemove $((fx + fw / 2)) $((fy + 6)) click --repeat 2 --delay 80 1
    settle
    echo "    title double click: $(presence "$form3"), frame $(frame_rect "$form3" | awk '{printf "%dx%d at %d,%d", $3, $4, $1, $2}')"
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
        echo "    first press:       active window: $(xdotool getactivewindow getwindowname 2>/dev/null); on top: $(on_top "$first")"
        click_on "$form3" "${homepage_button[@]}"
        if wait_for 30 count_is 2; then
            second=$(browsers | grep -vx "$first")
            settle
            echo "    second press:      the new browser is the active window: $([ "$(xdotool getactivewindow)" = "$second" ] && echo yes || echo "no (active: $(xdotool getactivewindow getwindowname))"); on top: $(on_top "$second")"
            echo "    the browser:       frame $(frame_rect "$second" | awk '{printf "%dx%d at %d,%d", $3, $4, $1, $2}'); covers \"ホームページへ\": $(covers "$second" "$form3" 6600 4560 1575 495)"
            echo "    browser window:    allowed actions: $(buttons "$second"); WM_CLASS $(xprop -id "$second" WM_CLASS | sed -n 's/.*= //p')"
            echo "                       icons in _NET_WM_ICON: $(xprop -id "$second" _NET_WM_ICON | grep -c "Icon (" || true); title: \"$(xdotool getwindowname "$second")\""
        else
            echo "    second press:      no second browser window within 30 s"
        fi
    else
        echo "    first press:       no browser window within 60 s"
    fi

    # Every move between the drill screens, each screen measured once the window manager has
    # placed it.
    echo "  drill screens after each move (frame centre from the primary work area's centre)"
    local from=$form3 to
    local moves=(
        "ひき算に行く|$(px 4920 1215) $(px 4680 375)|引き算\\(筆算）"
        "かけ算に行く|$(px 5640 1215) $(px 5160 375)|掛け算\\(筆算）"
        "九九|$(px 5640 1215) $(px 4920 375)|九九"
        "かけ算にもどる|$(px 4080 1695) $(px 6960 375)|掛け算\\(筆算）"
        "たし算に行く|$(px 5640 1215) $(px 4440 375)|足し算\\(筆算）"
    )
    local move caption at title
    for move in "${moves[@]}"; do
        IFS='|' read -r caption at title <<<"$move"
        # shellcheck disable=SC2086
        click_on "$from" $at
        if wait_for 10 bash -c "xdotool search --onlyvisible --name '^$title\$' | grep -qvx $from"; then
            to=$(xdotool search --onlyvisible --name "^$title\$" | grep -vx "$from" | head -1)
            settle
            printf '    %-19s %s\n' "\"$caption\":" "$(centre_offset "$to")"
            from=$to
        else
            echo "    \"$caption\": no new screen"
            break
        fi
    done
    kill "$sampler" 2>/dev/null || true
    echo "  timer flagged demands attention: $(grep -c DEMANDS_ATTENTION "$work/$wm-attention" || true) of $(wc -l <"$work/$wm-attention") samples"
    click_on "$from" "$(px 4920 1215)" "$(px 5760 375)" # Form3's Command3 "終わる"
    if wait_for 10 bash -c "! kill -0 $app"; then echo "  \"終わる\": the program ended"; else echo "  \"終わる\": still running"; kill $app; fi
    kill $wmpid 2>/dev/null || true
    [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null && unset DBUS_SESSION_BUS_PID
    kill $xvfb 2>/dev/null || true
    wait $xvfb 2>/dev/null || true
}

base=$display_number
all=(openbox xfwm4 kwin mutter fluxbox icewm i3 twohead)
wms=("$@")
[ ${#wms[@]} -gt 0 ] || wms=("${all[@]}")
for wm in "${wms[@]}"; do
    for i in "${!all[@]}"; do
        if [ "${all[i]}" = "$wm" ]; then
            check_wm "$wm" $((base + i)) || true
            continue 2
        fi
    done
    echo "unknown desktop: $wm (one of ${all[*]})" >&2
    exit 2
done
