#!/usr/bin/env bash
# Pictures of every screen under Xvfb, at 1x and 2x, into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target drillshots drillsheets browsershot
mkdir -p docs/screenshots
xvfb-run -a -s "-screen 0 1600x1200x24" build/tools/drillshots docs/screenshots
QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 2400x1800x24" build/tools/drillshots docs/screenshots @2x

# The browser window, on the homepage; it is photographed where it says it stands.
xvfb-run -a -s "-screen 0 900x700x24" build/tools/browsershot docs/screenshots/frmbrowser.png
QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 1800x1400x24" \
    build/tools/browsershot docs/screenshots/frmbrowser@2x.png

# The printed worksheets: each screen's sheet, one answer page (page 3: a blank page keeps it
# off the back of the sheet), and the seven pages of three sheets side by side, from the PDFs
# the program writes.
sheets=$(mktemp -d)
trap 'rm -rf "$sheets"' EXIT
QT_QPA_PLATFORM=offscreen build/tools/drillsheets "$sheets"
for screen in form3 form2 form1 form6; do
    pdftoppm -png -r 40 -f 1 -l 1 -singlefile "$sheets/sheet-$screen.pdf" docs/screenshots/sheet-$screen
done
pdftoppm -png -r 40 -f 3 -l 3 -singlefile "$sheets/sheet-form1.pdf" docs/screenshots/sheet-answers
pdftoppm -png -r 20 "$sheets/sheets-form3.pdf" "$sheets/several"
montage "$sheets"/several-*.png -tile 7x1 -geometry +6+6 -background '#d0d0d0' \
    -bordercolor '#808080' -border 1 docs/screenshots/sheets-several.png
