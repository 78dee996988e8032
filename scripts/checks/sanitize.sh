#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer (LeakSanitizer included) and
# UndefinedBehaviorSanitizer into build-asan/ and runs the whole test suite there, random play
# and the 1,000 screen moves included. Any memory error, leak of our own or undefined behaviour
# fails the run. Needs what scripts/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/../.."

# UB must stop the test, not scroll past as a warning; float-cast-overflow is not part of
# "undefined" in gcc, yet a huge double cast to an int is exactly what the number rules risk.
flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"
# A Debug build keeps every Q_ASSERT of ours; -O1 keeps the run short without losing the line
# numbers in reports.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ \
    "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
cmake --build build-asan --parallel

# Leaks are looked for in every test program at its exit. tests/play/lsan.supp is where a leak
# of Qt's or the system's would be suppressed, with its reason; never one of ours.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/play/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# The browser tests are those labelled webengine (tests/browser).
QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" \
    -LE webengine

# The browser tests run Qt WebEngine, and Debian's Chromium inside it was not built for the
# sanitizers: it frees with sized deletes that ASan takes for type mismatches, and keeps
# singletons to the end. Our browser code is still checked, with only those two things let go.
ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0" \
LSAN_OPTIONS="suppressions=$PWD/tests/play/lsan-webengine.supp:print_suppressions=0" \
QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" \
    -L webengine
