#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a scratch root, checks that
# every file stands in its standard place and validates, and starts the installed program on
# the offscreen platform: it must still be running, not crashed, after a few seconds.
set -euo pipefail
build=$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)
cd "$build"
rm -f piyomaru_*.deb
cpack -G DEB >/dev/null
package=$(ls piyomaru_*.deb)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"

for file in usr/bin/piyomaru usr/libexec/piyomaru/piyomaru-browser \
            usr/share/applications/jp.piyomaru.Drill.desktop \
            usr/share/icons/hicolor/scalable/apps/jp.piyomaru.Drill.svg \
            usr/share/metainfo/jp.piyomaru.Drill.metainfo.xml; do
    [ -f "$root/$file" ] || { echo "missing from the package: $file"; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/jp.piyomaru.Drill.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/jp.piyomaru.Drill.metainfo.xml"
depends=$(dpkg-deb -f "$package" Depends)
for needed in libqt6widgets6 libqt6svg6 libqt6webenginewidgets6 libqt6webenginecore6-bin \
              fonts-ipafont-gothic qt6-translations-l10n; do
    case "$depends" in *"$needed"*) ;; *) echo "the package does not depend on $needed"; exit 1 ;; esac
done

status=0
QT_QPA_PLATFORM=offscreen timeout 4 "$root/usr/bin/piyomaru" || status=$?
if [ "$status" -ne 124 ]; then
    echo "the installed program ended by itself with status $status"
    exit 1
fi
echo "package $package: installed files, metadata and start-up are fine"
