#!/bin/sh
# Writes a realistic source listing of n lines: this repository's C++
# sources one after another (again from the first when they run out), the
# indentation turned into tabs where it reaches a tab stop of 8, lines cut
# at 132 characters. Short lines, blank lines and tabs, as a printout of a
# program's source has them.
#
#   make_source_listing.sh ROOT n > listing.txt
set -eu
root=$1
n=$2
files=$(find "$root/src" -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
[ -n "$files" ] || { echo "no sources under $root/src" >&2; exit 1; }
# shellcheck disable=SC2086
lines=$(cat $files | wc -l)
times=$(( (n + lines - 1) / lines ))
# shellcheck disable=SC2086
for _ in $(seq "$times"); do cat $files; done | unexpand --first-only | cut -c1-132 | head -n "$n"
