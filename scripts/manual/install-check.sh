#!/usr/bin/env bash
# scripts/manual/install-check.sh [:DISPLAY] [DEB]                  (by hand, not in CI)
# Shows: what a family's Debian 12 makes of the package. A minimal Debian 12 (debootstrap
#   --variant=minbase) installs DEB (default: the one scripts/checks/package.sh left in build/)
#   with apt-get install ./…deb, as a parent would, and prints what apt pulled in. The installed
#   program is started on the offscreen platform (it must still run after a few seconds), then,
#   with Xvfb added, on :DISPLAY, where "ホームページへ" is pressed: it prints the browser
#   helper that started and the title of its window, and leaves a picture of the screen in
#   build/install-check.png. KEEP=1 keeps the chroot in $ROOT; MIRROR names another archive.
# Needs: root, debootstrap and imagemagick (installed if missing), Debian's archive; Xvfb runs
#   inside the chroot on :DISPLAY (default :86).
# Takes: about 3 minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/display.sh
if [[ ${1:-} == :* ]]; then
    pick_display "$1" 86
    shift
else
    pick_display "" 86
fi
deb=$(realpath "${1:-$(ls build/piyomaru_*.deb 2>/dev/null | tail -1)}")
[ -f "$deb" ] || { echo "no package: run scripts/checks/package.sh, or name a .deb" >&2; exit 2; }
mirror=${MIRROR:-http://deb.debian.org/debian}
root=${ROOT:-$(mktemp -d /var/tmp/piyomaru-install.XXXXXX)}

[ "$(id -u)" -eq 0 ] || { echo "install-check.sh must run as root (debootstrap, chroot)" >&2; exit 1; }
display_free "$display_number" || { echo "display $display is in use; give another one" >&2; exit 1; }
. scripts/lib/packages.sh
. scripts/lib/chroot.sh
install_missing debootstrap imagemagick

echo "== debootstrap --variant=minbase bookworm into $root"
debian_chroot "$root" "$mirror"
cp "$deb" "$root/root/"
in_root() {
    in_chroot "$root" "$1" DEBIAN_FRONTEND=noninteractive DISPLAY="$display"
}

echo "== apt-get install ./$(basename "$deb")"
in_root "apt-get update -qq && cd /root && apt-get install -y ./$(basename "$deb")" >"$root/install.log" 2>&1 \
    || { tail -20 "$root/install.log"; exit 1; }
grep -E '^[0-9]+ upgraded' "$root/install.log"
in_root 'dpkg-query -W -f="\${Package} \${Version}: \${Status}\n" piyomaru'

echo "== piyomaru on the offscreen platform"
status=0
in_root 'QT_QPA_PLATFORM=offscreen timeout 4 piyomaru' >/dev/null 2>&1 || status=$?
if [ "$status" -ne 124 ]; then
    echo "   ended by itself with status $status"
    exit 1
fi
echo "   still running after 4 s"

echo "== piyomaru under Xvfb on $display, \"ホームページへ\" pressed"
in_root 'apt-get install -y --no-install-recommends xvfb xdotool x11-apps procps' >/dev/null 2>&1
in_root '
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
    piyomaru >/root/program.log 2>&1 &
    program=$!
    drill=$(xdotool search --sync --onlyvisible --name "足し算" | head -1)
    sleep 1
    # "ホームページへ" (Command9) is at (6600, 4560) twips, 1575 x 495 on Form3.
    xdotool mousemove --window "$drill" 492 320 click 1
    for _ in $(seq 100); do
        title=$(xdotool search --onlyvisible --classname "^piyomaru-browser$" getwindowname 2>/dev/null | head -1)
        [ -n "$title" ] && [ "$title" != "作業中..." ] && break
        sleep 0.2
    done
    sleep 3
    echo "   helper: $(ps -o args= --ppid "$program" | grep piyomaru-browser || echo none)"
    echo "   browser window: \"${title:-none}\", 3 s later \"$(xdotool search --onlyvisible \
        --classname "^piyomaru-browser$" getwindowname 2>/dev/null | head -1)\""
    xwd -root -silent >/root/screen.xwd
    kill "$program" 2>/dev/null
    kill "$xvfb"
'
convert "$root/root/screen.xwd" build/install-check.png && echo "   picture: build/install-check.png"
