#!/usr/bin/env bash
# scripts/manual/ime-check.sh [:DISPLAY]                           (by hand, not in CI)
# Shows: what the real Japanese input methods do to the drill screen's cells. For ibus with mozc
#   on :DISPLAY and for fcitx5 with mozc on the display after it, each with its own D-Bus session
#   and window manager: switches the input method to hiragana, shows the addition screen beside
#   a plain QLineEdit (tools/imeprobe), types into both with xdotool, presses "さいてんする", and
#   prints every field's code points and the marks. mozc refuses to run as root, so as root the
#   check runs as the unprivileged user piyomaru-ime (created if missing).
# Needs: xvfb, xdotool, dbus-x11, openbox, ibus-mozc, fcitx5-mozc, fcitx5-frontend-qt6
#   (installed if missing); its own Xvfb on :DISPLAY and the display after it (default :71, :72).
# Takes: about 1 minute.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/display.sh
pick_display "${1:-}" 71

packages=(xvfb xdotool dbus dbus-x11 openbox ibus ibus-mozc mozc-server
          fcitx5 fcitx5-mozc fcitx5-frontend-qt6)
. scripts/lib/packages.sh
install_missing "${packages[@]}"
cmake --build build --target imeprobe >/dev/null

work=$(mktemp -d /tmp/ime-check.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp build/tools/imeprobe "$work/"

# One input method on one display, run inside its own D-Bus session.
cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
im=$1
work=$(dirname "$0")
home=$(mktemp -d "$work/home.$im.XXXXXX")
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/mozc" "$XDG_CONFIG_HOME/fcitx5"
chmod 700 "$XDG_RUNTIME_DIR"
openbox >/dev/null 2>&1 &

case $im in
ibus)
    # mozc starts every field in hiragana rather than in direct input.
    printf 'engines {\n name: "mozc-jp"\n longname: "Mozc"\n layout: "default"\n}\nactive_on_launch: True\n' \
        >"$XDG_CONFIG_HOME/mozc/ibus_config.textproto"
    export QT_IM_MODULE=ibus XMODIFIERS=@im=ibus
    ibus-daemon --replace --panel=disable >"$home/im.log" 2>&1 &
    daemon=$!
    for _ in $(seq 50); do ibus list-engine >/dev/null 2>&1 && break; sleep 0.2; done
    ibus engine mozc-jp 2>/dev/null || true # answers 1 even when it has switched
    echo "ibus engine: $(ibus engine)"
    ;;
fcitx5)
    printf '[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=mozc\n\n[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n[Groups/0/Items/1]\nName=mozc\nLayout=\n\n[GroupOrder]\n0=Default\n' \
        >"$XDG_CONFIG_HOME/fcitx5/profile"
    # Every window starts with mozc on, as in a home that keeps Japanese input switched on.
    printf '[Behavior]\nActiveByDefault=True\nShareInputState=All\n' >"$XDG_CONFIG_HOME/fcitx5/config"
    export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
    fcitx5 --replace >"$home/im.log" 2>&1 &
    daemon=$!
    # Asked through fcitx5-remote, D-Bus would start a second fcitx5 before the first is up.
    for _ in $(seq 50); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null \
            | grep -q 'boolean true' && break
        sleep 0.2
    done
    ;;
esac

"$work/imeprobe" >"$home/probe.out" 2>"$home/probe.err" &
probe=$!
for _ in $(seq 100); do grep -q '^ready' "$home/probe.out" 2>/dev/null && break; sleep 0.2; done
grep -q '^ready' "$home/probe.out" || { echo "the probe did not start"; cat "$home/probe.err"; exit 1; }
grep '^input method' "$home/probe.out"
where() { awk -v n="$1" '$1 == "at" && $2 == n { print $3, $4 }' "$home/probe.out"; }
# Clicks a field and types into it, key by key, as a child does.
type_into() {
    read -r x y < <(where "$1")
    xdotool mousemove "$x" "$y" click 1
    sleep 0.4
    xdotool type --delay 150 "$2"
    sleep 0.4
}

if [ "$im" = fcitx5 ]; then
    read -r x y < <(where plain)
    xdotool mousemove "$x" "$y" click 1
    sleep 0.4
    fcitx5-remote -s mozc
    fcitx5-remote -o
    echo "fcitx5 input method: $(fcitx5-remote -n), state $(fcitx5-remote)"
fi
type_into plain 12
xdotool key Return    # commits what the input method holds
sleep 0.4
# 47 + 38 = 85, typed by the parent and the child; "88" into one cell tries its limit. Then "1"
# and "2" into two cells of the second problem, where a pending digit used to be copied over.
type_into 'Text1(0)' 4
type_into 'Text2(0)' 7
type_into 'Text3(0)' 3
type_into 'Text4(0)' 8
type_into Text5 88
type_into Text6 5
type_into Text14 1
type_into Text19 2
read -r x y < <(where Command1)
xdotool mousemove "$x" "$y" click 1
for _ in $(seq 50); do kill -0 $probe 2>/dev/null || break; sleep 0.2; done
kill $probe 2>/dev/null || true
sed -n '/^plain QLineEdit:/,$p' "$home/probe.out"
# The input method and the mozc_server it started, found by this session's own HOME.
kill $daemon 2>/dev/null || true
for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" != $$ ] && { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qx "HOME=$home" \
        && kill "$pid" 2>/dev/null || true
done
SESSION

run() {
    if [ "$(id -u)" -eq 0 ]; then
        id piyomaru-ime >/dev/null 2>&1 || useradd --create-home --shell /bin/bash piyomaru-ime
        chown -R piyomaru-ime "$work"
        runuser -u piyomaru-ime -- "$@"
    else
        "$@"
    fi
}

status=0
for im_display in "ibus:$display_number" "fcitx5:$((display_number + 1))"; do
    im=${im_display%:*}
    display=${im_display#*:}
    echo "== $im with mozc, hiragana, on :$display"
    run bash -c "
        Xvfb :$display -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb=\$!
        export DISPLAY=:$display
        for _ in \$(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.2; done
        dbus-run-session -- bash '$work/session.sh' $im
        result=\$?
        kill \$xvfb
        exit \$result" || status=1
done
exit $status
