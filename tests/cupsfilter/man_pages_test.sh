#!/bin/sh
# The man pages render without a warning, through groff and through man.
set -eu
dir=$1
status=0
for page in torvel.1 torvel-font.1 torvel-render.1 torvel-cups.8; do
    out=$(groff -ww -man -Tutf8 -z "$dir/$page" 2>&1)
    [ -z "$out" ] || { echo "groff on $page: $out"; status=1; }
    if command -v man >/dev/null 2>&1; then
        out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$dir/$page" 2>&1 >/dev/null)
        [ -z "$out" ] || { echo "man on $page: $out"; status=1; }
        LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$dir/$page" 2>/dev/null |
            grep -q -e '^SYNOPSIS' || { echo "$page has no synopsis"; status=1; }
    fi
done
exit $status
