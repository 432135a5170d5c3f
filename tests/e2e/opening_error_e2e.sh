#!/bin/sh
# A printer destination that cannot be opened, printed to from the forms
# in a real terminal (tmux, 80 by 25): the reason shows at once, the
# "not responding" window never does, and a key leads back to the first
# form; the program then ends normally from the menu.
#   opening_error_e2e.sh PATH/TO/torvel
set -eu

torvel=$(realpath "$1")
. "$(dirname "$0")/tmux_session.sh"

printf 'FIRST LINE OF THE REPORT\r\n' > "$work/R.PRN"

start_session \
    "TERM=xterm-256color TORVEL_PRINTER='$work/missing/y.bin' '$torvel'; echo \$? > status; sleep 30"
wait_for "Press <Enter> to start"
keys Enter
wait_for "MAIN MENU"
keys 1
wait_for "File to be printed:"
wait_for "./R.PRN"
keys F10
wait_for "Width magnification (1 to 5)"
keys F10
wait_for "E. Lines per page (maximum of"
keys F10
wait_for "Ready to start printing"
keys Enter
wait_for "Cannot open the printer"
wait_for "y.bin: No such file or directory. Press a key."
screen | grep -qF "not responding" && fail "the retry window showed"
keys Enter
wait_for "File to be printed:"
keys Escape
wait_for "MAIN MENU"
keys 5
wait_for "Do you want to exit from Tor-Vel?"
keys Enter
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done
[ "$(cat "$work/status")" = 0 ] || fail "the exit status was $(cat "$work/status")"
[ ! -e "$work/missing" ] || fail "the missing folder was made"
echo "PASS"
