#!/bin/sh
# The PPD passes cupstestppd without a failure, its filter found where
# CUPS would look for it (a server folder holding the built filter).
set -eu
filter=$1
ppd=$2
command -v cupstestppd >/dev/null 2>&1 || { echo "cupstestppd is missing (scripts/install-deps.sh installs cups-client)"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/filter"
ln -s "$filter" "$tmp/filter/torvel-cups"
CUPS_SERVERBIN="$tmp" cupstestppd -W all "$ppd"
# Its filter line names the filter and the job it takes.
grep -q '^\*cupsFilter: "text/plain 0 torvel-cups"$' "$ppd"
grep -q '^\*cupsManualCopies: True$' "$ppd"
grep -q '^\*NickName: "Tor-Vel sideways on 9-pin ESC/P"$' "$ppd"
