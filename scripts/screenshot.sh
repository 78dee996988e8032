#!/usr/bin/env bash
# Starts the program under Xvfb and saves a picture of the whole screen: scripts/screenshot.sh OUT.png
set -euo pipefail
out=${1:-screen.png}
cd "$(dirname "$0")/.."
xvfb-run -a -s "-screen 0 1024x640x24" bash -c "build/src/piyomaru & pid=\$!; sleep 3; import -window root '$out'; kill \$pid" 
