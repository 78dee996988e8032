#!/usr/bin/env bash
# scripts/manual/fresh-check.sh [REPO] [BRANCH]                    (by hand, not in CI)
# Shows: what a newcomer's machine makes of the project. A minimal Debian 12 (debootstrap
#   --variant=minbase, with git and nothing else) clones the project from REPO (default: this
#   one) at BRANCH (default: the one checked out) and runs the README's test command,
#   scripts/test.sh, as root inside it. Prints the time that took. KEEP=1 keeps the chroot in
#   $ROOT; MIRROR names another Debian archive.
# Needs: root, debootstrap (installed if missing), Debian's archive; no display.
# Takes: about 15 minutes (debootstrap, the set-up's packages, then the test command).
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$(cd "${1:-.}" && pwd)
branch=${2:-$(git -C "$repo" rev-parse --abbrev-ref HEAD)}
mirror=${MIRROR:-http://deb.debian.org/debian}
root=${ROOT:-$(mktemp -d /var/tmp/piyomaru-fresh.XXXXXX)}

[ "$(id -u)" -eq 0 ] || { echo "fresh-check.sh must run as root (debootstrap, chroot)" >&2; exit 1; }
. scripts/lib/packages.sh
. scripts/lib/chroot.sh
install_missing debootstrap

echo "== debootstrap --variant=minbase bookworm into $root"
start=$(date +%s)
debian_chroot "$root" "$mirror" git,ca-certificates
echo "   $(($(date +%s) - start)) s"

git clone --quiet --branch "$branch" "$repo" "$root/root/piyomaru"
echo "== $(git -C "$root/root/piyomaru" log -1 --format='%h %s')"

echo "== scripts/test.sh in the fresh system"
start=$(date +%s)
status=0
in_chroot "$root" 'cd /root/piyomaru && scripts/test.sh' >"$root/test.log" 2>&1 || status=$?
took=$(($(date +%s) - start))
tail -25 "$root/test.log"
echo "== scripts/test.sh ended with status $status after $((took / 60)) min $((took % 60)) s"
[ -z "${KEEP:-}" ] || echo "   the chroot stays in $root (log: $root/test.log)"
exit "$status"
