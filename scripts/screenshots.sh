#!/usr/bin/env bash
# Pictures of every screen under Xvfb, at 1x and 2x, into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target drillshots drillsheets piyomaru-browser
mkdir -p docs/screenshots
xvfb-run -a -s "-screen 0 1600x1200x24" build/tools/drillshots docs/screenshots
QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 2400x1800x24" build/tools/drillshots docs/screenshots @2x

# The browser window runs in its own helper program; give it the homepage and photograph it.
for scale in 1 2; do
    suffix=""; [ "$scale" = 2 ] && suffix="@2x"
    QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 $((900 * scale))x$((700 * scale))x24" bash -c "
        (echo 'open qrc%3A%2Fhomepage%2Findex.html'; sleep 8) | build/src/piyomaru-browser >/dev/null &
        sleep 6
        import -window root -crop $((436 * scale))x$((335 * scale))+$((204 * scale))+$((230 * scale)) +repage docs/screenshots/frmbrowser$suffix.png"
done

# The printed worksheets: each screen's sheet, and one answer page, from the PDFs the program
# writes.
sheets=$(mktemp -d)
trap 'rm -rf "$sheets"' EXIT
QT_QPA_PLATFORM=offscreen build/tools/drillsheets "$sheets"
for screen in form3 form2 form1 form6; do
    pdftoppm -png -r 40 -f 1 -l 1 -singlefile "$sheets/sheet-$screen.pdf" docs/screenshots/sheet-$screen
done
pdftoppm -png -r 40 -f 2 -l 2 -singlefile "$sheets/sheet-form1.pdf" docs/screenshots/sheet-answers
