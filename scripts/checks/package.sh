#!/usr/bin/env bash
# The Debian package as a maintainer builds it: copies the project's files (committed or not,
# nothing ignored) into two scratch folders of different names and builds each with
# dpkg-buildpackage -us -uc -b, the first as a maintainer does, with the quick tests in
# dh_auto_test, the second with DEB_BUILD_OPTIONS=nocheck, which builds only what is shipped.
# Fails when lintian --pedantic reports any error or warning, when the two .deb files differ in
# one byte (reproducible builds, whatever the folder and whether the tests ran), when a file is
# missing from its place or the metadata does not validate, or when the installed program,
# unpacked into a scratch root and started on the offscreen platform, has ended after a few
# seconds. Leaves the .deb in build/. Needs what scripts/setup.sh installs; takes 2 to 4 minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."

work=$(mktemp -d /tmp/piyomaru-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)
build() {
    local tree=$1 options=$2 file
    mkdir -p "$tree"
    git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
        [ -e "$file" ] && printf '%s\0' "$file"
    done | tar --null -T - -cf - | tar -xf - -C "$tree"
    (cd "$tree" && DEB_BUILD_OPTIONS="${options:+$options }parallel=$jobs" dpkg-buildpackage -us -uc -b) \
        >"$tree.log" 2>&1 || { tail -40 "$tree.log"; echo "dpkg-buildpackage failed in $tree"; return 1; }
}
build "$work/a/piyomaru" "" &
first=$!
build "$work/second-build/piyomaru" nocheck &
second=$!
wait $first && wait $second

package=$(cd "$work/a" && ls piyomaru_*.deb)
echo "== lintian --pedantic $package"
lintian --pedantic --display-info --fail-on error,warning "$work"/a/piyomaru_*.changes \
    || { echo "lintian reports errors or warnings"; exit 1; }

echo "== the same .deb from two folders"
for deb in "$work"/a/*.deb; do
    if ! cmp "$deb" "$work/second-build/$(basename "$deb")"; then
        echo "$(basename "$deb") differs between the two builds: not reproducible"
        exit 1
    fi
done
(cd "$work/a" && sha256sum ./*.deb | sed 's|\./||; s|^|   |')

mkdir -p build
cp "$work/a/$package" build/
root=$work/root
dpkg-deb -x "$work/a/$package" "$root"
for file in usr/bin/piyomaru usr/libexec/piyomaru/piyomaru-browser \
            usr/lib/"$(dpkg-architecture -qDEB_HOST_MULTIARCH)"/piyomaru/piyomaru-printer.so \
            usr/share/applications/jp.piyomaru.Drill.desktop \
            usr/share/icons/hicolor/scalable/apps/jp.piyomaru.Drill.svg \
            usr/share/metainfo/jp.piyomaru.Drill.metainfo.xml \
            usr/share/man/man1/piyomaru.1.gz usr/share/man/ja/man1/piyomaru.1.gz \
            usr/share/doc/piyomaru/copyright usr/share/doc/piyomaru/changelog.gz; do
    [ -f "$root/$file" ] || { echo "missing from the package: $file"; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/jp.piyomaru.Drill.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/jp.piyomaru.Drill.metainfo.xml"
depends=$(dpkg-deb -f "$work/a/$package" Depends)
for needed in libqt6widgets6 libqt6svg6 libqt6webenginewidgets6 libqt6webenginecore6-bin \
              fonts-ipafont-gothic qt6-translations-l10n qt6-qpa-plugins; do
    case "$depends" in *"$needed"*) ;; *) echo "the package does not depend on $needed"; exit 1 ;; esac
done

status=0
QT_QPA_PLATFORM=offscreen timeout 4 "$root/usr/bin/piyomaru" || status=$?
if [ "$status" -ne 124 ]; then
    echo "the installed program ended by itself with status $status"
    exit 1
fi
echo "package build/$package: lintian-clean, reproducible, installed files, metadata and start-up are fine"
