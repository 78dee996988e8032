#!/usr/bin/env bash
# Set up, build and run the whole test suite on the offscreen platform, run it again on a build
# with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), then fuzz the number rules
# for a minute (FUZZ_SECONDS). The C++ files must be laid out as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --parallel "$(nproc)"
scripts/sanitize.sh
scripts/fuzz.sh
