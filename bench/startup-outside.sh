#!/usr/bin/env bash
# bench/startup-outside.sh [:DISPLAY] [ROUNDS] [OTHER_BUILD]          (by hand, not in CI)
# Shows: start-up from outside, as the X server sees it: the time from starting the program
#   until the server has seen painting on both its start windows (Form3 and the timer Form5),
#   against the plain twin of the same widgets in the same fonts, measured by bench/firstframe.
#   ROUNDS rounds (default 15) alternate the two, in four set-ups: all cores and held to two
#   (taskset -c 0,1), each with the font cache warm and cold (a fontconfig configuration whose
#   only cache folder cannot be written, so every start scans the fonts). Prints the medians and
#   the ratio program / twin of each; and, for reference, the installed program
#   (build/src/piyomaru) measured the same way. OTHER_BUILD, the build folder of another
#   checkout (an earlier commit), adds its program to the same rounds, against the same twin.
# Needs: the benchmarks built (PIYOMARU_BUILD_BENCHMARKS), xvfb (installed if missing); its own
#   Xvfb on :DISPLAY (default :60), without a window manager.
# Takes: about 1 min for 15 rounds.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != --inside ]; then
    . scripts/lib/display.sh
    pick_display "${1:-}" 60
    rounds=${2:-15}
    other=${3:-}
    [ -z "$other" ] || [ -x "$other/bench/drillbench" ] || { echo "no $other/bench/drillbench" >&2; exit 2; }
    [[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "not a number of rounds: $rounds" >&2; exit 2; }
    display_free "$display_number" || { echo "display $display is taken" >&2; exit 2; }
    . scripts/lib/packages.sh
    install_missing xvfb xauth util-linux
    cmake --build build --target firstframe drillbench piyomaru >/dev/null
    exec xvfb-run -n "$display_number" -s "-screen 0 1600x1200x24" "$0" --inside "$rounds" "$other"
fi

rounds=$2
other=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The system's configuration, its one cache folder one that no one can create.
sed -e '/<cachedir/d' -e 's|>conf.d<|>/etc/fonts/conf.d<|' \
    -e 's|</fontconfig>|<cachedir>/proc/piyomaru-no-font-cache</cachedir></fontconfig>|' \
    /etc/fonts/fonts.conf >"$work/cold.conf"

census=$(build/bench/drillbench --child census | sed -n 's/^census //p')
[ -n "$census" ] || { echo "no census of the start windows" >&2; exit 1; }
program=(build/bench/drillbench --child startup program)
twin=(build/bench/drillbench --child startup plain-fonts "$census")
installed=(build/src/piyomaru)
earlier=("$other/bench/drillbench" --child startup program)

# One measurement: the milliseconds until both windows painted.
frame() { # CORES CACHE COMMAND...
    local cores=$1 cache=$2
    shift 2
    local pin=() fonts=()
    [ "$cores" = all ] || pin=(taskset -c "$cores")
    [ "$cache" = warm ] || fonts=(env FONTCONFIG_FILE="$work/cold.conf")
    # What a cold cache makes fontconfig say on every start is dropped; other errors are shown.
    "${fonts[@]}" "${pin[@]}" build/bench/firstframe --windows 2 -- "$@" \
        2> >(grep -v '^Fontconfig error: No writable cache directories' >&2) \
        | sed -n 's/^firstframe \([0-9.]*\).*/\1/p'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "start-up until both windows painted, as the X server saw it; median of $rounds rounds"
printf '  %-18s %10s %10s %7s %10s' "" program twin ratio installed
[ -z "$other" ] || printf ' %10s %7s' other ratio
echo
for setup in "all warm" "all cold" "0,1 warm" "0,1 cold"; do
    read -r cores cache <<<"$setup"
    : >"$work/p" && : >"$work/t" && : >"$work/i" && : >"$work/o"
    for ((r = 0; r < rounds; r++)); do
        # The order alternates, so that a drift in the machine's load falls on both.
        if ((r % 2)); then
            frame "$cores" "$cache" "${twin[@]}" >>"$work/t"
            frame "$cores" "$cache" "${program[@]}" >>"$work/p"
        else
            frame "$cores" "$cache" "${program[@]}" >>"$work/p"
            frame "$cores" "$cache" "${twin[@]}" >>"$work/t"
        fi
        frame "$cores" "$cache" "${installed[@]}" >>"$work/i"
        [ -z "$other" ] || frame "$cores" "$cache" "${earlier[@]}" >>"$work/o"
    done
    files=(p t i)
    [ -z "$other" ] || files+=(o)
    for f in "${files[@]}"; do
        [ "$(wc -l <"$work/$f")" -eq "$rounds" ] || { echo "a start did not paint ($setup)" >&2; exit 1; }
    done
    p=$(median <"$work/p") t=$(median <"$work/t") i=$(median <"$work/i")
    [ "$cores" = all ] && label="all cores" || label="2 cores"
    printf '  %-18s %7.1f ms %7.1f ms %6.2fx %7.1f ms' "$label, $cache" "$p" "$t" \
        "$(awk -v p="$p" -v t="$t" 'BEGIN { print p / t }')" "$i"
    if [ -n "$other" ]; then
        o=$(median <"$work/o")
        printf ' %7.1f ms %6.2fx' "$o" "$(awk -v p="$o" -v t="$t" 'BEGIN { print p / t }')"
    fi
    echo
done
