#!/bin/sh
# torvel FILE /VIEW in a real terminal (tmux, 80 by 25, braille): the first
# sheet of the job with the options given, the last sheet with End, Esc
# ends the program with status 0, and nothing was printed or written (the
# printer's file, and the preview's PDF in the work folder, never made).
#   view_option_e2e.sh PATH/TO/torvel
set -eu

torvel=$(realpath "$1")
. "$(dirname "$0")/tmux_session.sh"

printf 'ONE\r\n\fTWO\r\n\fTHREE\r\n' > "$work/R.PRN"

start_session \
    "TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 TORVEL_VIEW=braille TORVEL_PRINTER='$work/view.bin' '$torvel' R.PRN /WM=2 /VIEW; echo \$? > status; sleep 30"
wait_for "Sheet 1 of 1+"
keys End
wait_for "Sheet 3 of 3 "
keys Home
wait_for "Sheet 1 of 3 "
keys Escape
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "the exit status was $(cat "$work/status" 2>/dev/null)"
[ "$(ls -A "$work" | grep -v -e '^R.PRN$' -e '^status$')" = "" ] || fail "the view left files: $(ls -A "$work")"
echo "PASS"
