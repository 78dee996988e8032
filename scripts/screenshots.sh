#!/usr/bin/env bash
# Pictures of every screen under Xvfb, at 1x and 2x, into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target drillshots
mkdir -p docs/screenshots
xvfb-run -a -s "-screen 0 1600x1200x24" build/tools/drillshots docs/screenshots
QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 2400x1800x24" build/tools/drillshots docs/screenshots @2x
