#!/usr/bin/env bash
# Tor-Vel benchmark: speed, output size and peak memory of listings printed
# sideways, against enscript + ghostscript on the same text.
#
#   bench/run.sh                 install what is missing, build, measure
#
# Settings from the environment:
#   RUNS_SMALL=5     rounds of the 5,000-line listings
#   RUNS_LARGE=3     rounds of the 50,000-line listings
#   SIZES="5000 50000"
#   KINDS="synthetic source"
#   PIPE_SIZES=5000  sizes at which the pipe form of the peer is measured
#                    too (at 50,000 lines it takes minutes a round)
#   BENCH_WORK=DIR   scratch folder (default: a new bench/work.XXXXXX);
#                    the outputs of one run reach a few hundred MB
#   KEEP_WORK=1      keep the scratch folder afterwards
#   NO_INSTALL=1     skip the package installation
#
# The table goes to standard output and to bench/results.txt.
set -euo pipefail

bench=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$bench/.." && pwd)
runs_small=${RUNS_SMALL:-5}
runs_large=${RUNS_LARGE:-3}
pipe_sizes=" ${PIPE_SIZES-5000} "
sizes=${SIZES:-"5000 50000"}
kinds=${KINDS:-"synthetic source"}
build=$root/build-bench
torvel=$build/torvel
renderer=$build/torvel-render
results=$bench/results.txt
started=$(date +%s)

# Tor-Vel's job: the NORMAL font, 14-inch paper (132 letters of 1/12 inch
# plus the left margin do not fit on 11 inches), the other settings as
# they come (60 lines a page, like the synthetic listing's pages).
torvel_options="/PH=14"
# enscript's job: landscape Letter, no header, Courier 7.
enscript_options="-q -r -B -M Letter -f Courier7"

say() { printf '%s\n' "$*" >&2; }

# --- what is needed -------------------------------------------------------
if [ -z "${NO_INSTALL:-}" ]; then
    say "Checking packages (build tools, enscript, ghostscript, poppler-utils, time)..."
    "$root/scripts/install-deps.sh" --bench
fi
for tool in enscript gs ps2pdf pdftoppm awk cmake unexpand; do
    command -v "$tool" >/dev/null || { say "missing: $tool"; exit 1; }
done
[ -x /usr/bin/time ] || { say "missing: /usr/bin/time (package time)"; exit 1; }

say "Building the Release binaries in $build..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTORVEL_TESTS=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null
[ -x "$renderer" ] || { say "missing: $renderer"; exit 1; }

if [ -n "${BENCH_WORK:-}" ]; then
    work=$BENCH_WORK
    rm -rf "$work"
    mkdir -p "$work"
else
    work=$(mktemp -d "$bench/work.XXXXXX")
fi
mkdir -p "$work/scratch"
[ -z "${KEEP_WORK:-}" ] && trap 'rm -rf "$work"' EXIT

# --- measuring ------------------------------------------------------------
# measure NAME COMMAND...: runs the command once and appends "NAME wall_s
# cpu_s maxrss_kB" to $samples. Wall and CPU time (user + system of the
# command and every process it waited for) from bash's `time`, to the
# millisecond, nothing taken off; peak resident memory from /usr/bin/time
# around the command (for a shell pipeline or a program with a child, that
# of its largest process). Starting /usr/bin/time costs about a
# millisecond, on every side alike.
samples=$work/samples
measure() {
    local name=$1
    shift
    local t
    t=$( { TIMEFORMAT='%3R %3U %3S'; time /usr/bin/time -f %M -o "$work/rss" "$@" >"$work/said" 2>&1; } 2>&1 ) ||
        { say "$name failed:"; cat "$work/said" >&2; exit 1; }
    printf '%s %s %s\n' "$name" "$(awk -v t="$t" 'BEGIN { split(t, v, " "); printf "%.3f %.3f", v[1], v[2] + v[3] }')" \
        "$(tail -n 1 "$work/rss")" >>"$samples"
}

# torvel_to NAME DESTINATION LISTING: one measured Tor-Vel run, in the
# scratch folder with no profile left from the run before, standard input
# from /dev/null (no screen; progress lines on standard error).
torvel_to() {
    rm -f "$work/scratch/TORVEL.PRO"
    # shellcheck disable=SC2086
    measure "$1" env -C "$work/scratch" TORVEL_PRINTER="$2" TORVEL_FONTS="$root/fonts" \
        "$torvel" "$3" $torvel_options /GO
    cp "$work/said" "$work/torvel.log"
}

# One round of a listing: every job, one after another, so that a change
# of the machine's load touches all of them alike; each output checked
# (the first round's sizes are kept) and removed before the next job.
round() {  # KEY LISTING LINES
    local k=$1 txt=$2
    torvel_to "tv_prn_$k" "$work/out.prn" "$txt"
    grep -q 'written to' "$work/torvel.log" || { say "Tor-Vel to a file failed:"; cat "$work/torvel.log" >&2; exit 1; }
    info["pages_prn_$k"]=$(grep -c '^Printing page' "$work/torvel.log" || true)
    info["size_prn_$k"]=$(stat -c %s "$work/out.prn")
    mv "$work/out.prn" "$work/stream.prn"  # kept for the cat limit and the renderer

    # The physical limit of the ESC/P path: copying a file of the stream's
    # size to the same destination.
    measure "cat_prn_$k" sh -c "cat '$work/stream.prn' >'$work/out.cat.prn'"
    rm -f "$work/out.cat.prn"

    torvel_to "tv_pdf_$k" "pdf:$work/out.pdf" "$txt"
    grep -q 'sheets written' "$work/torvel.log" || { say "Tor-Vel to PDF failed:"; cat "$work/torvel.log" >&2; exit 1; }
    info["sheets_$k"]=$(grep -o '^[0-9]* sheets' "$work/torvel.log" | awk '{ print $1 }')
    info["size_pdf_$k"]=$(stat -c %s "$work/out.pdf")
    mv "$work/out.pdf" "$work/tv.pdf"

    # shellcheck disable=SC2086
    measure "gs_prn_$k" sh -c "enscript $enscript_options -o '$work/out.ps' '$txt' &&
        gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=epson -r120x72 -sOutputFile='$work/out.gs.prn' '$work/out.ps'"
    info["pages_ps_$k"]=$(grep -c '^%%Page:' "$work/out.ps")
    info["size_gs_prn_$k"]=$(stat -c %s "$work/out.gs.prn")
    rm -f "$work/out.ps" "$work/out.gs.prn"

    # The fair form: ghostscript reads its PostScript from a file.
    measure "ps2pdf_$k" sh -c "enscript $enscript_options -o '$work/out.ps' '$txt' && ps2pdf '$work/out.ps' '$work/out.ps2pdf.pdf'"
    info["size_ps2pdf_$k"]=$(stat -c %s "$work/out.ps2pdf.pdf")
    mv "$work/out.ps2pdf.pdf" "$work/peer.pdf"
    rm -f "$work/out.ps"

    # The pipe form, for comparison only: ghostscript then reads its
    # standard input a byte at a time.
    if [ "${pipe_sizes#* "$3" }" != "$pipe_sizes" ]; then
        measure "pipe_$k" sh -c "enscript $enscript_options -o - '$txt' | ps2pdf - '$work/out.pipe.pdf'"
        rm -f "$work/out.pipe.pdf"
    fi
}

# Rendering one sheet (the second) of a PDF at 150 dpi, by ghostscript and
# by pdftoppm, in rounds; the images go to the scratch folder.
render_rounds() {  # KEY RUNS
    local k=$1 runs=$2 r f
    for r in $(seq "$runs"); do
        for f in tv raster peer; do
            measure "gs150_${f}_$k" gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pnggray -r150 \
                -dFirstPage=2 -dLastPage=2 -sOutputFile="$work/sheet.png" "$work/$f.pdf"
            measure "ppm150_${f}_$k" pdftoppm -r 150 -f 2 -l 2 -gray -png "$work/$f.pdf" "$work/sheet"
            rm -f "$work/sheet.png" "$work"/sheet-*.png
        done
    done
}

declare -A info
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
: >"$samples"
for n in $sizes; do
    if [ "$n" -le 5000 ]; then runs=$runs_small; else runs=$runs_large; fi
    for kind in $kinds; do
        k=${kind}_$n
        txt=$work/$k.txt
        if [ "$kind" = synthetic ]; then
            awk -v n="$n" -f "$bench/make_listing.awk" >"$txt"
        else
            "$bench/make_source_listing.sh" "$root" "$n" >"$txt"
        fi
        # One warm-up round before the first listing fills the caches.
        if [ ! -e "$work/warmup" ]; then
            say "A warm-up round..."
            samples=$work/warmup
            round "$k" "$txt" "$n"
            samples=$work/samples
        fi
        say "The $kind listing of $n lines: $runs measured rounds..."
        for r in $(seq "$runs"); do
            say "  round $r of $runs"
            round "$k" "$txt" "$n"
        done
        # The same stream drawn by torvel-render alone: its own peak memory
        # (in the rounds above /usr/bin/time sees the larger process only),
        # the PDF of images it drew before it drew vectors, and PNG sheets.
        measure "render_$k" "$renderer" "$work/stream.prn" "$work/out.render.pdf" --paper 8.5x14 --pdf
        rm -f "$work/out.render.pdf"
        measure "raster_$k" "$renderer" "$work/stream.prn" "$work/raster.pdf" --paper 8.5x14 --raster
        info["size_raster_$k"]=$(stat -c %s "$work/raster.pdf")
        rm -rf "$work/png"
        measure "render_png_$k" "$renderer" "$work/stream.prn" "$work/png" --paper 8.5x14 --png
        info["png_sheets_$k"]=$(find "$work/png" -name 'SHEET*.PNG' | wc -l)
        rm -rf "$work/png"
        say "  rendering a sheet at 150 dpi..."
        render_rounds "$k" "$runs"
        rm -f "$work/stream.prn" "$work/tv.pdf" "$work/raster.pdf" "$work/peer.pdf"
    done
done
# A 10 MB stream that strikes one sheet over and over (a graphics line and
# a carriage return, again and again): the renderer's memory must not grow
# with it.
say "A 10 MB stream on one sheet..."
{ printf '\033L\377\003'; head -c 1023 /dev/zero | tr '\0' '\252'; printf '\r'; } >"$work/one.prn"
for d in $(seq 14); do cat "$work/one.prn" "$work/one.prn" >"$work/two.prn"; mv "$work/two.prn" "$work/one.prn"; done
head -c 10485760 "$work/one.prn" >"$work/one10.prn"
rm -f "$work/one.prn"
for f in pdf raster png; do
    rm -rf "$work/one.out"
    case $f in
    pdf) measure "one_sheet_$f" "$renderer" "$work/one10.prn" "$work/one.out" --paper 8.5x14 --pdf ;;
    raster) measure "one_sheet_$f" "$renderer" "$work/one10.prn" "$work/one.out" --paper 8.5x14 --pdf --raster ;;
    png) measure "one_sheet_$f" "$renderer" "$work/one10.prn" "$work/one.out" --paper 8.5x14 --png ;;
    esac
done
rm -rf "$work/one10.prn" "$work/one.out"
load_end=$(cut -d' ' -f1-3 /proc/loadavg)
took=$(( $(date +%s) - started ))

# --- the table ------------------------------------------------------------
median() {  # NAME FIELD(2=wall s, 3=CPU s, 4=kB)
    awk -v k="$1" -v f="$2" '$1 == k { print $f }' "$samples" | sort -g |
        awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
peak() {  # NAME: the largest max RSS of all runs, kB
    awk -v k="$1" '$1 == k && $4 > m { m = $4 } END { print m + 0 }' "$samples"
}
count() { awk -v k="$1" '$1 == k { c++ } END { print c + 0 }' "$samples"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "inf" }'; }
verdict() { awk -v c="$1" 'BEGIN { print (c ? "PASS" : "FAIL") }'; }
row() {  # LINES MEASUREMENT KEY
    printf '%-16s %-46s %4s %9.3f %9.3f %11s\n' "$1" "$2" "$(count "$3")" "$(median "$3" 2)" "$(median "$3" 3)" "$(peak "$3")"
}
target() {  # TEXT MEASURED GOAL PASSED
    printf '%-78s %9s %8s %s\n' "$1" "$2" "$3" "$(verdict "$4")"
}

{
    echo "Tor-Vel benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $(uname -m); the run took $took s"
    echo "CPU: $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)"
    echo "Load average (1, 5, 15 min): $load_start at the start, $load_end at the end"
    echo "Tor-Vel $("$torvel" --version | awk '{ print $2 }') options: $torvel_options; enscript $enscript_options"
    echo "Wall and CPU (user + system) seconds are medians of the rounds; peak RSS the largest."
    echo
    printf '%-16s %-46s %4s %9s %9s %11s\n' "listing" "measurement" "runs" "wall s" "CPU s" "peak RSS kB"
    for n in $sizes; do
        for kind in $kinds; do
            k=${kind}_$n
            l="$kind $n"
            row "$l" "Tor-Vel to a file (ESC/P)" "tv_prn_$k"
            row "$l" "cat of that stream (ESC/P limit)" "cat_prn_$k"
            row "$l" "enscript + gs -sDEVICE=epson" "gs_prn_$k"
            row "$l" "Tor-Vel to PDF" "tv_pdf_$k"
            row "$l" "enscript -o f.ps; ps2pdf f.ps" "ps2pdf_$k"
            [ "$(count "pipe_$k")" = 0 ] || row "$l" "enscript | ps2pdf (pipe, not fair)" "pipe_$k"
            row "$l" "torvel-render alone, same stream" "render_$k"
            row "$l" "torvel-render --raster (image PDF)" "raster_$k"
            row "$l" "torvel-render to PNG, all sheets" "render_png_$k"
            for f in tv:"Tor-Vel PDF" raster:"image PDF" peer:"ps2pdf PDF"; do
                row "$l" "gs, one sheet at 150 dpi, ${f#*:}" "gs150_${f%%:*}_$k"
                row "$l" "pdftoppm, one sheet at 150 dpi, ${f#*:}" "ppm150_${f%%:*}_$k"
            done
        done
    done
    for f in pdf:"PDF" raster:"image PDF" png:"PNG"; do
        row "-" "torvel-render, 10 MB on one sheet, ${f#*:}" "one_sheet_${f%%:*}"
    done
    echo
    printf '%-16s %10s %10s %12s %12s %12s %10s %8s\n' "listing" "tv pages" "ps pages" "Tor-Vel PDF" "image PDF" "ps2pdf PDF" "ESC/P" "gs epson"
    for n in $sizes; do
        for kind in $kinds; do
            k=${kind}_$n
            printf '%-16s %10s %10s %12s %12s %12s %10s %8s\n' "$kind $n" "${info[sheets_$k]}" "${info[pages_ps_$k]}" \
                "${info[size_pdf_$k]}" "${info[size_raster_$k]}" "${info[size_ps2pdf_$k]}" "${info[size_prn_$k]}" \
                "${info[size_gs_prn_$k]}"
        done
    done
    echo "(bytes; PNG: $(for n in $sizes; do for kind in $kinds; do printf '%s %s %s sheets; ' "$kind" "$n" "${info[png_sheets_${kind}_$n]}"; done; done))"
    echo
    echo "Targets"
    printf '%-78s %9s %8s %s\n' "target" "measured" "goal" "verdict"
    for n in $sizes; do
        for kind in $kinds; do
            k=${kind}_$n
            for t in 2:wall 3:CPU; do
                r=$(ratio "$(median "ps2pdf_$k" "${t%%:*}")" "$(median "tv_pdf_$k" "${t%%:*}")")
                target "PDF, $kind $n: (enscript -o f.ps; ps2pdf f.ps) / Tor-Vel to PDF, ${t#*:}" "${r}x" ">=5x" \
                    "$(awk -v r="$r" 'BEGIN { print (r >= 5) }')"
            done
        done
    done
    for n in $sizes; do
        for kind in $kinds; do
            k=${kind}_$n
            r=$(ratio "${info[size_pdf_$k]}" "${info[size_ps2pdf_$k]}")
            target "PDF bytes, $kind $n: Tor-Vel / ps2pdf" "${r}x" "<=5x" "$(awk -v r="$r" 'BEGIN { print (r <= 5) }')"
            r=$(ratio "${info[size_raster_$k]}" "${info[size_pdf_$k]}")
            target "PDF bytes, $kind $n: image PDF / Tor-Vel" "${r}x" ">=20x" "$(awk -v r="$r" 'BEGIN { print (r >= 20) }')"
        done
    done
    for n in $sizes; do
        for kind in $kinds; do
            k=${kind}_$n
            r=$(ratio "$(median "ppm150_tv_$k" 2)" "$(median "ppm150_raster_$k" 2)")
            target "pdftoppm, a sheet at 150 dpi, $kind $n: Tor-Vel PDF / image PDF, wall" "${r}x" "<=2x" \
                "$(awk -v r="$r" 'BEGIN { print (r <= 2) }')"
        done
    done
    for n in $sizes; do
        for kind in $kinds; do
            k=${kind}_$n
            r=$(ratio "$(median "gs_prn_$k" 2)" "$(median "tv_prn_$k" 2)")
            target "ESC/P, $kind $n: enscript+gs / Tor-Vel to a file, wall" "${r}x" ">=10x" "$(awk -v r="$r" 'BEGIN { print (r >= 10) }')"
            r=$(ratio "$(median "tv_prn_$k" 2)" "$(median "cat_prn_$k" 2)")
            target "ESC/P, $kind $n: Tor-Vel to a file / cat of the stream, wall" "${r}x" "<=2x" "$(awk -v r="$r" 'BEGIN { print (r <= 2) }')"
        done
    done
    one=$(awk -v k="$(peak one_sheet_pdf)" 'BEGIN { printf "%.1f", k / 1024 }')
    target "Peak memory of torvel-render to PDF, 10 MB stream on one sheet (MB)" "$one" "<64" "$(awk -v m="$one" 'BEGIN { print (m < 64) }')"
    # shellcheck disable=SC2086
    set -- $sizes
    small=$1
    large=${!#}
    if [ "$small" != "$large" ]; then
        for kind in $kinds; do
            a=$(peak "render_${kind}_$small")
            b=$(peak "render_${kind}_$large")
            r=$(ratio "$b" "$a")
            target "Peak memory of torvel-render to PDF, $kind $large / $small lines ($b / $a kB)" "${r}x" "<=1.10x" \
                "$(awk -v r="$r" 'BEGIN { print (r <= 1.10) }')"
            a=$(peak "tv_prn_${kind}_$small")
            b=$(peak "tv_prn_${kind}_$large")
            r=$(ratio "$b" "$a")
            target "Peak memory of Tor-Vel to a file, $kind $large / $small lines ($b / $a kB)" "${r}x" "<=1.10x" \
                "$(awk -v r="$r" 'BEGIN { print (r <= 1.10) }')"
        done
    fi
} | tee "$results"
