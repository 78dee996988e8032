#!/usr/bin/env bash
# Builds the fuzzers of the number rules and of the browser's address rules with clang into
# build-fuzz/ and runs them for a bounded time, shared between the two:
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

findings=build-fuzz/findings
rm -rf "$findings"
mkdir -p "$findings"

symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=$symbolizer
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# fuzz NAME WHAT SECONDS: one target from its seeds in fuzz/corpus/NAME/, with its dictionary.
fuzz() {
    local name=$1 what=$2 time=$3
    # libFuzzer writes every input it finds interesting into its corpus directory, so it works
    # on a copy: the committed seeds stay as they are and each run starts from the same place.
    local corpus
    corpus=$(mktemp -d)
    cp -R "fuzz/corpus/$name/." "$corpus"
    local log=build-fuzz/$name.log
    echo "fuzzing $what for $time s (log: $log)"
    local status=0
    # -timeout turns an input that takes seconds into a finding: no input of 4 KiB should.
    "build-fuzz/${name}_fuzzer" -max_total_time="$time" -max_len=4096 -timeout=10 \
        -dict="fuzz/$name.dict" -artifact_prefix="$findings/$name-" -print_final_stats=1 \
        "$corpus" >"$log" 2>&1 || status=$?
    rm -rf "$corpus"

    if [ "$status" -ne 0 ]; then
        # The report from its first line on; the start-up and progress lines before it say
        # nothing.
        awk 'reporting || !/^(INFO:|Dictionary:|#[0-9]+\t)/ { reporting = 1; print }' "$log"
        echo "the fuzzer found a broken rule in $what (exit $status); the input is in $findings/" >&2
        exit "$status"
    fi
    awk '/^Done [0-9]+ runs in [0-9]+ second/ {
             perMinute = $5 > 0 ? $2 * 60 / $5 : $2
             printf "fuzzer: %d executions in %d s, %.0f per minute, no finding\n", $2, $5, perMinute
         }
         /^stat::peak_rss_mb:/ { print "fuzzer: peak memory " $2 " MB" }' "$log"
}

# The time is shared: the number rules get the larger half, as they have more to reach.
address_seconds=$((seconds / 2))
[ "$address_seconds" -ge 1 ] || address_seconds=1
number_seconds=$((seconds - address_seconds))
[ "$number_seconds" -ge 1 ] || number_seconds=1
fuzz numberrules "the number rules" "$number_seconds"
fuzz addresspolicy "the address rules" "$address_seconds"
