#!/usr/bin/env bash
# Builds the number-rules fuzzer with clang into build-fuzz/ and runs it for a bounded time:
# scripts/checks/fuzz.sh [SECONDS] (default $FUZZ_SECONDS, else 60). Exits non-zero on any finding
# and leaves the input that caused it in build-fuzz/findings/. Needs what scripts/setup.sh
# installs.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-${FUZZ_SECONDS:-60}}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/checks/fuzz.sh [SECONDS]" >&2
    exit 2
fi
if ! command -v clang++ >/dev/null; then
    echo "clang++ is missing: run scripts/setup.sh first" >&2
    exit 1
fi

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz

# libFuzzer writes every input it finds interesting into its corpus directory, so it works on
# a copy: the committed seeds stay as they are and each run starts from the same place.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp -R fuzz/corpus/. "$corpus"
findings=build-fuzz/findings
rm -rf "$findings"
mkdir -p "$findings"
log=build-fuzz/fuzz.log

symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=$symbolizer
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

echo "fuzzing the number rules for $seconds s (log: $log)"
status=0
# -timeout turns an input that takes seconds into a finding: no input of 4 KiB should.
build-fuzz/numberrules_fuzzer -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -dict=fuzz/numberrules.dict -artifact_prefix="$findings/" -print_final_stats=1 \
    "$corpus" >"$log" 2>&1 || status=$?

if [ "$status" -ne 0 ]; then
    # The report from its first line on; the start-up and progress lines before it say nothing.
    awk 'reporting || !/^(INFO:|Dictionary:|#[0-9]+\t)/ { reporting = 1; print }' "$log"
    echo "the fuzzer found a broken number rule (exit $status); the input is in $findings/" >&2
    exit "$status"
fi
awk '/^Done [0-9]+ runs in [0-9]+ second/ {
         perMinute = $5 > 0 ? $2 * 60 / $5 : $2
         printf "fuzzer: %d executions in %d s, %.0f per minute, no finding\n", $2, $5, perMinute
     }
     /^stat::peak_rss_mb:/ { print "fuzzer: peak memory " $2 " MB" }' "$log"
