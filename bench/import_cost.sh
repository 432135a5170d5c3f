#!/bin/sh
# The importer's cost on the largest sources it takes: writes them with
# bench/big_sources.py, imports each with the given torvel-font, and
# reports seconds and peak memory as /usr/bin/time -v measures them, with
# a hash of each font made (for comparing two builds). Run by hand, under
# nice:
#
#   bench/import_cost.sh build/torvel-font [OUTDIR]
#
# The goal: every source of 4 MB or less in under 1 s and 64 MB. The
# seconds are wall-clock time, the CPU seconds user and system time
# together (the steadier figure on a busy machine).
set -eu
font_tool=${1:?torvel-font binary}
out=${2:-$(mktemp -d)}
here=$(dirname "$0")
mkdir -p "$out"
[ -f "$out/noise.psf" ] || python3 "$here/big_sources.py" "$out"
printf '%-14s %9s %8s %8s %10s  %s\n' source bytes seconds "cpu s" "peak KB" "font (sha256)"
for src in "$out"/*.psf "$out"/*.bdf "$out"/*.pcf; do
    rm -f "$out/made.FNT"
    /usr/bin/time -v -o "$out/time.txt" "$font_tool" import "$src" "$out/made" >/dev/null 2>"$out/err.txt" || true
    seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + t[i]; print s}' "$out/time.txt")
    cpu=$(awk -F': ' '/User time|System time/ {s += $2} END {printf "%.2f", s}' "$out/time.txt")
    peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$out/time.txt")
    if [ -f "$out/made.FNT" ]; then made=$(sha256sum <"$out/made.FNT" | cut -c1-16); else made="refused: $(head -n 1 "$out/err.txt")"; fi
    printf '%-14s %9s %8s %8s %10s  %s\n' "$(basename "$src")" "$(wc -c <"$src")" "$seconds" "$cpu" "$peak" "$made"
done
