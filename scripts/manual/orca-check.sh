#!/usr/bin/env bash
# scripts/manual/orca-check.sh [:DISPLAY]                          (by hand, not in CI)
# Shows: what a child hears with a real screen reader. Starts Orca, speech-dispatcher and
#   espeak-ng with the program on a private X display and D-Bus session, as an unprivileged user
#   (Orca's helpers refuse to run as root on some set-ups, and a child's desktop never runs as
#   root), and with xdotool, as a child listening would (Tab, digits, Space, Enter, Orca's flat
#   review and read-title keys): the first Tab on each new screen, an addition round, Form2 with
#   リセット, the timer through じかん, Form1 with its partial products, a times-table round and
#   the homepage in the browser. Prints the lines Orca spoke at each step, taken from its debug
#   log, and fails naming every expected line it did not speak. With ORCA_CHECK_LOG=FILE, Orca's
#   whole debug log is kept there.
# Needs: orca, speech-dispatcher, espeak-ng, xdotool, xvfb, openbox, at-spi2-core (installed if
#   missing), the ja_JP.UTF-8 locale (made if missing), a user piyomaru-orcaN for display :N
#   (created); its own Xvfb on :DISPLAY (default :150).
# Takes: about 8 minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
project=$(pwd)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
. scripts/lib/packages.sh
install_missing orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng xdotool xvfb openbox \
    at-spi2-core python3-pyatspi dbus locales >/dev/null
# A Japanese desktop: Orca takes its voice's language, and its own words, from the locale.
locale -a | grep -qx 'ja_JP.utf8' || "${sudo[@]}" localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
cmake --build build --target piyomaru piyomaru-browser >/dev/null

. scripts/lib/display.sh
pick_display "${1:-}" 150
if ! display_free "$display_number"; then
    echo "display $display is in use; give another one" >&2
    exit 1
fi

# Orca refuses to start while another Orca of the same user runs, and a check would then hear
# nothing: each display has a user of its own, so two checks can run side by side.
user=piyomaru-orca$display_number
id -u "$user" >/dev/null 2>&1 || "${sudo[@]}" useradd --create-home --shell /bin/bash "$user"
if pgrep -u "$user" -x orca >/dev/null; then
    echo "an Orca of $user runs already; is a check on $display still running?" >&2
    exit 1
fi
work=$(mktemp -d /tmp/orca-check.XXXXXX)
keep=${ORCA_CHECK_LOG:-}
trap '[ -z "$keep" ] || cp "$work/orca.log" "$keep" 2>/dev/null; "${sudo[@]}" rm -rf "$work"' EXIT
chmod 755 "$work"
"${sudo[@]}" chown "$user" "$work"

# runuser needs root; as an ordinary user, sudo -u does the same.
as_user=(runuser -u "$user" --)
[ "$(id -u)" -eq 0 ] || as_user=(sudo -u "$user")
# A fresh home each time: no settings of an earlier run for Orca or speech-dispatcher.
"${as_user[@]}" mkdir "$work/home"
"${as_user[@]}" env -i HOME="$work/home" PATH=/usr/bin:/bin LANG=ja_JP.UTF-8 \
    DISPLAY="$display" PROJECT="$project" WORK="$work" \
    bash -c '
    set -u
    Xvfb "$DISPLAY" -screen 0 1600x1200x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
    # The session bus chatters on its standard error; the check speaks on its own.
    dbus-run-session -- bash -c "exec python3 -u \"\$0\" \"\$@\" 2>&3" \
        "$PROJECT/scripts/manual/orca-check.py" "$PROJECT/build/src/piyomaru" "$WORK" \
        3>&2 2>"$WORK/dbus.log"
    status=$?
    kill $xvfb
    exit $status
'
