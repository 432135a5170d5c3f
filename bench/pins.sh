#!/usr/bin/env bash
# The 24-pin stream beside the 9-pin one: the same listing printed to a
# file for each printer kind, its time (wall and CPU, the best of the
# rounds) and its bytes, the graphics bytes apart.
#
#   bench/pins.sh                build (Release, build-bench) and measure
#
# Settings from the environment:
#   LINES=5000    lines of the listing (make_listing.awk, 60 a page)
#   RUNS=5        rounds of each kind
#   NO_BUILD=1    use the binaries already in build-bench
#
# The table goes to standard output and to bench/pins-results.txt.
set -euo pipefail

bench=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$bench/.." && pwd)
lines=${LINES:-5000}
runs=${RUNS:-5}
build=$root/build-bench
torvel=$build/torvel
results=$bench/pins-results.txt

if [ -z "${NO_BUILD:-}" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTORVEL_TESTS=OFF >/dev/null
    cmake --build "$build" -j2 --target torvel >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v n="$lines" -f "$bench/make_listing.awk" >"$work/listing.txt"

# The bytes of the graphics lines' columns (ESC L: 1 a column; ESC * 33:
# 3 a column) in a stream.
graphics_bytes() {
    python3 - "$1" <<'PY'
import sys
s = open(sys.argv[1], 'rb').read()
i = total = 0
while i < len(s):
    if s[i] == 27 and s[i + 1] == ord('L'):
        n = s[i + 2] + 256 * s[i + 3]; total += n; i += 4 + n
    elif s[i] == 27 and s[i + 1] == ord('*'):
        n = 3 * (s[i + 3] + 256 * s[i + 4]); total += n; i += 5 + n
    elif s[i] == 27:
        i += 3 if s[i + 1] in b'3JU' else 2
    else:
        i += 1
print(total)
PY
}

# run KIND: one round, "wall cpu" in seconds.
run() {
    local t
    t=$( { TIMEFORMAT='%3R %3U %3S'; time env -C "$work" TORVEL_PRINTER="$work/out.$1.prn" \
        TORVEL_FONTS="$root/fonts" "$torvel" listing.txt /PH=14 /PINS="$1" /GO </dev/null >/dev/null 2>&1; } 2>&1 )
    awk -v t="$t" 'BEGIN { split(t, v, " "); printf "%.3f %.3f\n", v[1], v[2] + v[3] }'
}

declare -A best_wall best_cpu
for kind in 9 24; do
    best_wall[$kind]=999999
    best_cpu[$kind]=999999
done
# The kinds in turn, round by round, so that the machine's load touches both alike.
for r in $(seq "$runs"); do
    for kind in 9 24; do
        read -r wall cpu < <(run "$kind")
        best_wall[$kind]=$(awk -v a="${best_wall[$kind]}" -v b="$wall" 'BEGIN { print (b < a ? b : a) }')
        best_cpu[$kind]=$(awk -v a="${best_cpu[$kind]}" -v b="$cpu" 'BEGIN { print (b < a ? b : a) }')
    done
done

{
    printf 'Tor-Vel, %s lines (NORMAL, 14-inch paper), best of %s rounds\n' "$lines" "$runs"
    printf '%-7s %10s %10s %14s %14s\n' kind wall_s cpu_s stream_bytes graphics_bytes
    for kind in 9 24; do
        printf '%-7s %10s %10s %14s %14s\n' "$kind-pin" "${best_wall[$kind]}" "${best_cpu[$kind]}" \
            "$(stat -c %s "$work/out.$kind.prn")" "$(graphics_bytes "$work/out.$kind.prn")"
    done
    awk -v w9="${best_wall[9]}" -v w24="${best_wall[24]}" -v c9="${best_cpu[9]}" -v c24="${best_cpu[24]}" \
        -v g9="$(graphics_bytes "$work/out.9.prn")" -v g24="$(graphics_bytes "$work/out.24.prn")" \
        'BEGIN { printf "24-pin / 9-pin: wall %.2fx, cpu %.2fx, graphics bytes %.2fx\n", w24 / w9, c24 / c9, g24 / g9 }'
} | tee "$results"
