#!/usr/bin/env bash
# Tor-Vel benchmark: speed and peak memory of a 132-column listing printed
# sideways, against enscript + ghostscript on the same text.
#
#   bench/run.sh                 install what is missing, build, measure
#
# Settings from the environment:
#   RUNS_SMALL=5     runs per measurement of the 5,000-line listing
#   RUNS_LARGE=3     runs per measurement of the 50,000-line listing
#   SIZES="5000 50000"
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
sizes=${SIZES:-"5000 50000"}
build=$root/build-bench
torvel=$build/torvel
results=$bench/results.txt

# Tor-Vel's job: the NORMAL font, 14-inch paper (132 letters of 1/12 inch
# plus the left margin do not fit on 11 inches), the other settings as
# they come (60 lines a page, like the listing's pages).
torvel_options="/PH=14"
# enscript's job: landscape Letter, no header, Courier 7.
enscript_options="-q -r -B -M Letter -f Courier7"

say() { printf '%s\n' "$*" >&2; }

# --- what is needed -------------------------------------------------------
if [ -z "${NO_INSTALL:-}" ]; then
    say "Checking packages (build tools, enscript, ghostscript, time)..."
    "$root/scripts/install-deps.sh" --bench
fi
for tool in enscript gs ps2pdf awk cmake; do
    command -v "$tool" >/dev/null || { say "missing: $tool"; exit 1; }
done
[ -x /usr/bin/time ] || { say "missing: /usr/bin/time (package time)"; exit 1; }

say "Building the Release binary in $build..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTORVEL_TESTS=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null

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
# measure NAME COMMAND...: runs the command once and appends "NAME seconds
# maxrss_kB" to $samples. Wall time from bash's clock, less the time that
# starting the measuring wrapper itself takes (`overhead`, measured below
# as the same wrapper around `env -C DIR true`, so that both programs are
# charged only for their own work); peak resident memory from
# /usr/bin/time (for a shell pipeline, that of its largest process).
samples=$work/samples
overhead=0
measure() {
    local name=$1
    shift
    local t0 t1
    t0=$EPOCHREALTIME
    /usr/bin/time -f %M -o "$work/rss" "$@"
    t1=$EPOCHREALTIME
    printf '%s %s %s\n' "$name" "$(awk -v a="$t0" -v b="$t1" -v o="$overhead" 'BEGIN { printf "%.4f", b - a - o }')" \
        "$(tail -n 1 "$work/rss")" >>"$samples"
}

# torvel_to NAME DESTINATION LISTING: one measured Tor-Vel run, in the
# scratch folder with no profile left from the run before, standard input
# from /dev/null (no screen; progress lines on standard error).
torvel_to() {
    rm -f "$work/scratch/TORVEL.PRO"
    # shellcheck disable=SC2086
    measure "$1" env -C "$work/scratch" TORVEL_PRINTER="$2" TORVEL_FONTS="$root/fonts" \
        "$torvel" "$3" $torvel_options /GO </dev/null >"$work/torvel.log" 2>&1
}

# One round: the four measurements of a listing, each output checked.
round() {  # SIZE LISTING
    local n=$1 txt=$2
    torvel_to "tv_prn_$n" "$work/out.prn" "$txt"
    grep -q 'written to' "$work/torvel.log" || { say "Tor-Vel to a file failed:"; cat "$work/torvel.log" >&2; exit 1; }
    sheets_prn=$(grep -c '^Printing page' "$work/torvel.log" || true)
    size_prn=$(stat -c %s "$work/out.prn")
    mv "$work/out.prn" "$work/stream.prn"  # kept for the renderer's memory

    torvel_to "tv_pdf_$n" "pdf:$work/out.pdf" "$txt"
    grep -q 'sheets written' "$work/torvel.log" || { say "Tor-Vel to PDF failed:"; cat "$work/torvel.log" >&2; exit 1; }
    sheets_pdf=$(grep -o '^[0-9]* sheets' "$work/torvel.log" | awk '{ print $1 }')
    size_pdf=$(stat -c %s "$work/out.pdf")
    rm -f "$work/out.pdf"

    # shellcheck disable=SC2086
    measure "gs_prn_$n" sh -c "enscript $enscript_options -o '$work/out.ps' '$txt' &&
        gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=epson -r120x72 -sOutputFile='$work/out.gs.prn' '$work/out.ps'"
    pages_ps=$(grep -c '^%%Page:' "$work/out.ps")
    size_gs_prn=$(stat -c %s "$work/out.gs.prn")
    rm -f "$work/out.ps" "$work/out.gs.prn"

    measure "ps2pdf_$n" sh -c "enscript $enscript_options -o - '$txt' | ps2pdf - '$work/out.ps2pdf.pdf'"
    size_ps2pdf=$(stat -c %s "$work/out.ps2pdf.pdf")
    rm -f "$work/out.ps2pdf.pdf"
}

# The preview runs in a child process when torvel starts torvel-render.
renderer=""
if [ -x "$build/torvel-render" ] && grep -q 'torvel-render' "$torvel"; then
    renderer=$build/torvel-render
fi

load_start=$(cut -d' ' -f1-3 /proc/loadavg)
: >"$samples"
mkdir -p "$work/scratch"
for r in $(seq 21); do measure wrapper env -C "$work/scratch" true; done
overhead=$(awk '$1 == "wrapper" { print $2 }' "$samples" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
say "The measuring wrapper takes $overhead s; it is taken off every time."
declare -A info png_sheets
for n in $sizes; do
    txt=$work/listing-$n.txt
    awk -v n="$n" -f "$bench/make_listing.awk" >"$txt"
    if [ "$n" -le 5000 ]; then runs=$runs_small; else runs=$runs_large; fi
    say "Listing of $n lines: a warm-up round, then $runs measured rounds..."
    samples=$work/warmup
    round "$n" "$txt"
    samples=$work/samples
    for r in $(seq "$runs"); do
        say "  round $r of $runs"
        round "$n" "$txt"
    done
    # The physical limit of the ESC/P path: copying a file of the stream's
    # size to the same destination.
    for r in $(seq "$runs"); do
        measure "cat_prn_$n" sh -c "cat '$work/stream.prn' >'$work/out.cat.prn'"
        rm -f "$work/out.cat.prn"
    done
    # PNG sheets, per sheet.
    if [ -n "$renderer" ]; then
        rm -rf "$work/png"
        measure "render_png_$n" "$renderer" "$work/stream.prn" "$work/png" --paper 8.5x14 --png >/dev/null 2>&1
        png_sheets[$n]=$(find "$work/png" -name 'SHEET*.PNG' | wc -l)
        rm -rf "$work/png"
    fi
    # When the preview is drawn by torvel-render in a process of its own,
    # /usr/bin/time reports the larger of the two processes, not their sum:
    # the renderer's own peak is measured on the same stream.
    if [ -n "$renderer" ]; then
        measure "render_$n" "$renderer" "$work/stream.prn" "$work/out.render.pdf" --paper 8.5x14 --pdf \
            >/dev/null 2>&1
        rm -f "$work/out.render.pdf"
    fi
    rm -f "$work/stream.prn"
    info[$n]="Tor-Vel: $sheets_prn pages to the printer ($size_prn bytes), $sheets_pdf PDF sheets ($size_pdf bytes); enscript: $pages_ps pages, epson stream $size_gs_prn bytes, PDF $size_ps2pdf bytes"
done
# A 10 MB stream that strikes one sheet over and over (a graphics line and
# a carriage return, again and again): the renderer's memory must not grow
# with it.
one_sheet_mb=""
if [ -n "$renderer" ]; then
    say "A 10 MB stream on one sheet..."
    { printf '\033L\377\003'; head -c 1023 /dev/zero | tr '\0' '\252'; printf '\r'; } >"$work/one.prn"
    for d in $(seq 14); do cat "$work/one.prn" "$work/one.prn" >"$work/two.prn"; mv "$work/two.prn" "$work/one.prn"; done
    head -c 10485760 "$work/one.prn" >"$work/one10.prn"
    rm -f "$work/one.prn"
    measure render_one_sheet "$renderer" "$work/one10.prn" "$work/one.pdf" --paper 8.5x14 --pdf >/dev/null 2>&1
    one_sheet_mb=measured
    rm -f "$work/one10.prn" "$work/one.pdf"
fi
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

# --- the table ------------------------------------------------------------
median() {  # NAME FIELD(2=seconds, 3=kB)
    awk -v k="$1" -v f="$2" '$1 == k { print $f }' "$work/samples" | sort -g |
        awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
peak() {  # NAME: the largest max RSS of all runs, kB
    awk -v k="$1" '$1 == k && $3 > m { m = $3 } END { print m + 0 }' "$work/samples"
}
fastest() { awk -v k="$1" '$1 == k && (m == "" || $2 < m) { m = $2 } END { print m + 0 }' "$work/samples"; }
count() { awk -v k="$1" '$1 == k { c++ } END { print c + 0 }' "$work/samples"; }
verdict() { awk -v c="$1" 'BEGIN { print (c ? "PASS" : "FAIL") }'; }

{
    echo "Tor-Vel benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $(uname -m)"
    echo "CPU: $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)"
    echo "Load average (1, 5, 15 min): $load_start at the start, $load_end at the end"
    echo "Tor-Vel $("$torvel" --version | awk '{ print $2 }') options: $torvel_options; enscript $enscript_options"
    echo "Times are net of the measuring wrapper (/usr/bin/time with env or sh: $overhead s, median of 21)."
    echo
    printf '%-8s %-34s %5s %10s %8s %12s\n' "lines" "measurement" "runs" "median s" "min s" "peak RSS kB"
    for n in $sizes; do
        for m in "tv_prn:Tor-Vel to a file (ESC/P)" "gs_prn:enscript + gs -sDEVICE=epson" \
                 "tv_pdf:Tor-Vel to pdf: preview" "ps2pdf:enscript | ps2pdf"; do
            key=${m%%:*}_$n
            printf '%-8s %-34s %5s %10.3f %8.3f %12s\n' "$n" "${m#*:}" "$(count "$key")" "$(median "$key" 2)" \
                "$(fastest "$key")" "$(peak "$key")"
        done
        printf '%-8s %-34s %5s %10.3f %8.3f %12s\n' "$n" "cat of the stream (ESC/P limit)" "$(count "cat_prn_$n")" \
            "$(median "cat_prn_$n" 2)" "$(fastest "cat_prn_$n")" "$(peak "cat_prn_$n")"
        if [ -n "$renderer" ]; then
            printf '%-8s %-34s %5s %10s %8s %12s\n' "$n" "torvel-render alone, same stream" "1" "-" "-" \
                "$(peak "render_$n")"
            printf '%-8s %-34s %5s %10.3f %8s %12s\n' "$n" "torvel-render to PNG, all sheets" "1" \
                "$(median "render_png_$n" 2)" "-" "$(peak "render_png_$n")"
        fi
    done
    if [ -n "$renderer" ]; then
        printf '%-8s %-34s %5s %10.3f %8s %12s\n' "-" "torvel-render, 10 MB on one sheet" "1" \
            "$(median render_one_sheet 2)" "-" "$(peak render_one_sheet)"
        echo
        for n in $sizes; do
            echo "PNG, $n lines: ${png_sheets[$n]} sheets, $(awk -v t="$(median "render_png_$n" 2)" -v s="${png_sheets[$n]}" 'BEGIN { printf "%.4f", t / s }') s a sheet"
        done
    fi
    echo
    for n in $sizes; do echo "$n lines: ${info[$n]}"; done
    echo
    echo "Targets"
    printf '%-72s %10s %8s %s\n' "target" "measured" "goal" "verdict"
    for n in $sizes; do
        r=$(awk -v a="$(median "gs_prn_$n" 2)" -v b="$(median "tv_prn_$n" 2)" 'BEGIN { printf "%.2f", a / b }')
        printf '%-72s %9sx %7sx %s\n' "ESC/P, $n lines: enscript+gs time / Tor-Vel time" "$r" "10" \
            "$(verdict "$(awk -v r="$r" 'BEGIN { print (r >= 10) }')")"
    done
    for n in $sizes; do
        r=$(awk -v a="$(median "ps2pdf_$n" 2)" -v b="$(median "tv_pdf_$n" 2)" 'BEGIN { printf "%.2f", a / b }')
        printf '%-72s %9sx %7sx %s\n' "PDF, $n lines: enscript|ps2pdf time / Tor-Vel time" "$r" "6" \
            "$(verdict "$(awk -v r="$r" 'BEGIN { print (r >= 6) }')")"
    done
    for n in $sizes; do
        r=$(awk -v a="$(median "tv_prn_$n" 2)" -v b="$(median "cat_prn_$n" 2)" 'BEGIN { printf "%.2f", a / b }')
        printf '%-72s %9sx %7s %s\n' "ESC/P, $n lines: Tor-Vel time / cat of the stream" "$r" "<=2" \
            "$(verdict "$(awk -v r="$r" 'BEGIN { print (r <= 2) }')")"
    done
    if [ -n "$one_sheet_mb" ]; then
        one_sheet_mb=$(awk -v k="$(peak render_one_sheet)" 'BEGIN { printf "%.1f", k / 1024 }')
        printf '%-72s %8s MB %7s %s\n' "Peak memory of torvel-render, 10 MB stream on one sheet" "$one_sheet_mb" "<64" \
            "$(verdict "$(awk -v m="$one_sheet_mb" 'BEGIN { print (m < 64) }')")"
    fi
    # shellcheck disable=SC2086
    set -- $sizes
    small=$1
    large=${!#}
    if [ "$small" != "$large" ]; then
        for d in prn:"to a file" pdf:"to PDF"; do
            a=$(peak "tv_${d%%:*}_$small")
            b=$(peak "tv_${d%%:*}_$large")
            if [ "${d%%:*}" = pdf ] && [ -n "$renderer" ]; then
                # Both processes at their peaks at once: the sum bounds the job.
                a=$(($(peak "tv_prn_$small") + $(peak "render_$small")))
                b=$(($(peak "tv_prn_$large") + $(peak "render_$large")))
                d="pdf:to PDF (torvel + torvel-render)"
            fi
            r=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", b / a }')
            printf '%-72s %9sx %7s %s\n' "Peak memory ${d#*:}, $large / $small lines ($b / $a kB)" "$r" "<=1.10" \
                "$(verdict "$(awk -v r="$r" 'BEGIN { print (r <= 1.10) }')")"
        done
    fi
} | tee "$results"
