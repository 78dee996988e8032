#!/usr/bin/env bash
# scripts/manual/theme-check.sh [:DISPLAY]                         (by hand, not in CI)
# Shows: the drill screens and the timer as drillshots photographs them under no desktop theme,
#   under qt6ct with its dark "darker" scheme and under Qt's gtk3 theme with GTK's dark Adwaita,
#   with the number of pixels each dark picture differs from the plain one (all must be 0); then,
#   under each dark theme, the real program's print dialog, background menu, save dialog, a
#   cell's menu and message, and the browser window with a notice, as pictures in
#   build/theme-check/.
# Needs: xvfb, xdotool, imagemagick, qt6ct, qt6-gtk-platformtheme, gnome-themes-extra (installed
#   if missing); its own Xvfb on :DISPLAY (default :87).
# Takes: about 1 min.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/display.sh
pick_display "${1:-}" 87
. scripts/lib/packages.sh
install_missing xvfb xdotool imagemagick qt6ct qt6-gtk-platformtheme gnome-themes-extra
cmake --build build --target drillshots piyomaru piyomaru-browser >/dev/null
out=build/theme-check
rm -rf "$out"
mkdir -p "$out"

# qt6ct reads its settings from the configuration folder; this one holds only its dark scheme.
qt6ct_home=$(mktemp -d)
mkdir -p "$qt6ct_home/qt6ct"
cat >"$qt6ct_home/qt6ct/qt6ct.conf" <<EOF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
EOF

Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp &
xvfb=$!
app=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$qt6ct_home"' EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb
sleep 1

themed() {
    case $1 in
        plain) exec env -u QT_QPA_PLATFORMTHEME -u GTK_THEME "${@:2}" ;;
        qt6ct) exec env QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$qt6ct_home" "${@:2}" ;;
        gtk3) exec env QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark "${@:2}" ;;
    esac
}

for theme in plain qt6ct gtk3; do
    mkdir -p "$out/$theme"
    (themed $theme build/tools/drillshots "$out/$theme" 2>/dev/null)
done
status=0
echo "pixels that differ from the pictures under no theme:"
for screen in form3 form2 form1 form6 form5; do
    line="  $screen"
    for theme in qt6ct gtk3; do
        count=$(compare -metric AE "$out/plain/$screen.png" "$out/$theme/$screen.png" null: 2>&1 || true)
        line+="  $theme $count"
        [ "$count" = 0 ] || status=1
    done
    echo "$line"
done

windowOf() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -1; }
shot() { sleep 1; import -window root "$out/$theme/$1.png"; }
# Waits up to 20 s for a window whose title has $1 (the print dialog asks CUPS first).
seen() {
    local _
    for _ in $(seq 40); do
        xdotool search --onlyvisible --name "$1" >/dev/null && { echo "  shown: $1"; return; }
        sleep 0.5
    done
    echo "  missing: $1"
}
click() { xdotool mousemove --window "$screen" "$1" "$2" click "${3:-1}"; sleep 0.5; }

for theme in qt6ct gtk3; do
    echo "$theme:"
    themed $theme build/src/piyomaru 2>"$out/$theme/stderr.txt" &
    app=$!
    screen=$(windowOf '足し算')
    xdotool windowfocus --sync "$screen"

    # "2桁+2桁" (Command4): its middle is (264, 332) px.
    click 264 332
    xdotool key --window "$screen" ctrl+p
    seen 'プリントする'
    shot 1-print-dialog
    xdotool key Escape
    sleep 0.5
    # A spot of background between the keypad and the homepage button.
    click 600 20 3
    shot 2-background-menu
    xdotool key Down Down Return
    seen 'PDFにほぞんする'
    shot 3-save-dialog
    xdotool key Escape
    sleep 0.5
    # The upper addend's tens cell of the first problem, Text1(0).
    click 60 63 3
    shot 4-cell-menu
    xdotool key Escape
    sleep 0.5
    # "ひき算に行く" (Command6), then Ctrl+P on the subtraction screen, which has no problems yet.
    click 368 324
    screen=$(windowOf '引き算')
    xdotool windowfocus --sync "$screen"
    xdotool key --window "$screen" ctrl+p
    seen 'ぴよまる'
    shot 5-message
    xdotool key Return
    sleep 0.5
    # "ホームページへ" (Command9) of the subtraction screen: its middle is (548, 320) px.
    click 548 320
    browser=$(windowOf 'さんすうドリル' || true)
    sleep 3
    shot 6-browser
    if [ -n "$browser" ]; then
        # An address the browser refuses brings up its notice.
        xdotool windowfocus --sync "$browser" key ctrl+a
        xdotool type --delay 20 'ftp://example.com/'
        xdotool key Return
        shot 7-browser-notice
    fi
    kill $app 2>/dev/null || true
    wait $app 2>/dev/null || true
    app=
    grep -v XDG_RUNTIME_DIR "$out/$theme/stderr.txt" | sed 's/^/  program: /' || true
done
echo "pictures in $out/"
exit $status
