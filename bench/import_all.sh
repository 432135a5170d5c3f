#!/bin/sh
# Imports every bitmap font the Linux font packages install (X11 misc,
# 75dpi, 100dpi, Terminus; the console fonts) with one torvel-font and
# checks each result with import_check. Run by hand:
#
#   bench/import_all.sh build/torvel-font build/import_check OUTDIR
#
# OUTDIR gets one line per source in results.txt (status, seconds, peak
# kilobytes, then what import_check found) and the summary in summary.txt.
# Installing the sources: scripts/install-deps.sh --fonts-all.
set -u
font_tool=${1:?torvel-font binary}
checker=${2:?import_check binary}
out=${3:?output folder}
mkdir -p "$out/fnt"
: >"$out/results.txt"
for src in /usr/share/fonts/X11/misc/*.pcf.gz /usr/share/fonts/X11/75dpi/*.pcf.gz \
           /usr/share/fonts/X11/100dpi/*.pcf.gz /usr/share/consolefonts/*.psf.gz; do
    [ -f "$src" ] || continue
    name=$(echo "$src" | sed 's|/usr/share/||; s|/|_|g; s|\.gz$||')
    fnt="$out/fnt/$name.FNT"
    rm -f "$fnt"
    # Seconds and peak kilobytes, as /usr/bin/time writes them last.
    /usr/bin/time -o "$out/time.txt" -f "%e %M" timeout 120 "$font_tool" import "$src" "$fnt" >/dev/null 2>"$out/err.txt"
    cost=$(tail -n 1 "$out/time.txt")
    if [ -f "$fnt" ]; then
        found=$("$checker" "$src" "$fnt" 2>&1 | tr '\n' ';')
        echo "$src imported $cost $found" >>"$out/results.txt"
    else
        echo "$src refused $cost $(head -n 1 "$out/err.txt")" >>"$out/results.txt"
    fi
done
{
    echo "sources:                    $(wc -l <"$out/results.txt")"
    echo "imported:                   $(grep -c ' imported ' "$out/results.txt")"
    echo "refused:                    $(grep -c ' refused ' "$out/results.txt")"
    echo "Latin text fonts checked:   $(grep -c 'latin' "$out/results.txt")"
    echo "lose a mark or stem:        $(grep 'latin' "$out/results.txt" | grep -c -e 'empty' -e 'stem')"
    echo "  with an empty mark:       $(grep -c 'empty' "$out/results.txt")"
    echo "  with a stem < 3 dots:     $(grep -c 'stem' "$out/results.txt")"
    echo "with identical letters:     $(grep -c 'same' "$out/results.txt")"
    echo "dimensions out of range:    $(grep -c 'range' "$out/results.txt")"
    echo "slowest (s), largest (KB):  $(awk '$2=="imported"{print $3}' "$out/results.txt" | sort -g | tail -n 1)" \
         "$(awk '$2=="imported"{print $4}' "$out/results.txt" | sort -g | tail -n 1)"
} | tee "$out/summary.txt"
