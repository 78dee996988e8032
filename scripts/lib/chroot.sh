# What the checks on a fresh Debian 12 share (fresh-check.sh, install-check.sh); source it.
#
# debian_chroot ROOT MIRROR [PACKAGES]: a minimal Debian 12 (debootstrap --variant=minbase,
# with PACKAGES as its --include list) in ROOT, with the host's /proc, /sys and /dev bound in and
# its resolver copied, all taken away again when the script exits (ROOT too, unless KEEP is set).
# in_chroot ROOT COMMAND [NAME=VALUE]...: COMMAND run by bash inside ROOT as root, in a clean
# environment with the given variables added.

chroot_root=
chroot_mounted=()

chroot_cleanup() {
    for ((i = ${#chroot_mounted[@]} - 1; i >= 0; i--)); do umount -l "${chroot_mounted[i]}" || true; done
    [ -n "${KEEP:-}" ] || [ -z "$chroot_root" ] || rm -rf --one-file-system "$chroot_root"
}

debian_chroot() {
    chroot_root=$1
    trap chroot_cleanup EXIT
    debootstrap --variant=minbase ${3:+--include=$3} bookworm "$1" "$2" >"$1.debootstrap.log" 2>&1 \
        || { tail -20 "$1.debootstrap.log"; exit 1; }
    rm -f "$1.debootstrap.log"
    for fs in proc sys dev dev/pts; do
        mount --bind "/$fs" "$1/$fs"
        chroot_mounted+=("$1/$fs")
    done
    cp /etc/resolv.conf "$1/etc/resolv.conf"
}

in_chroot() {
    local root=$1 command=$2
    shift 2
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb \
        LANG=C.UTF-8 "$@" bash -c "$command"
}
