#!/bin/sh
# The preview from the real program in a real terminal (tmux, 80 by 25):
# a two-page file printed to a PDF whose pages are turned for viewing.
# The screen must end with the line saying where the sheets went, the
# exit status must be 0, and the PDF must hold one page per sheet, each
# turned, each drawn with the pin font.
#   preview_e2e.sh PATH/TO/torvel
set -eu

torvel=$(realpath "$1")
. "$(dirname "$0")/tmux_session.sh"

printf 'FIRST LINE OF THE REPORT\r\nSECOND LINE\r\n\fTHE SECOND PAGE\r\n' > "$work/R.PRN"

start_session \
    "TERM=xterm-256color TORVEL_PDF_TURN=1 TORVEL_PRINTER='pdf:$work/OUT.PDF' '$torvel' R.PRN /GO; echo \$? > status; sleep 30"
wait_for "2 sheets written to $work/OUT.PDF"
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done

[ "$(cat "$work/status")" = 0 ] || fail "the exit status was $(cat "$work/status")"
[ -s "$work/OUT.PDF" ] || fail "no PDF was written"
[ ! -e "$work/OUT.PDF.part" ] || fail "the temporary file was left"
pages=$(grep -ac '/Type /Page ' "$work/OUT.PDF" || true)
turned=$(grep -ac '/Rotate 270' "$work/OUT.PDF" || true)
drawn=$(grep -ac '/Font << /P ' "$work/OUT.PDF" || true)
[ "$pages" = 2 ] || fail "the PDF has $pages pages, not 2"
[ "$turned" = 2 ] || fail "$turned of the 2 pages are turned"
[ "$drawn" = 2 ] || fail "the PDF has $drawn pages drawn with the pin font, not 2"
tail -c 6 "$work/OUT.PDF" | grep -q '%%EOF' || fail "the PDF does not end with %%EOF"
echo "PASS"
