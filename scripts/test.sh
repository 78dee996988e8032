#!/usr/bin/env bash
# Set up and build, check that the C++ files are laid out as .clang-format says, run the whole
# test suite on a build with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/),
# fuzz the number rules and the address rules for a minute (FUZZ_SECONDS), build the Debian
# package twice with dpkg-buildpackage, lint it and start it from a scratch root, and run the
# whole test suite on the offscreen platform, last, so that its summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/checks/format.sh
scripts/checks/sanitize.sh
scripts/checks/fuzz.sh
scripts/checks/package.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --parallel "$(nproc)"
