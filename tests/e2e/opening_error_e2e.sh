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
through_the_forms
keys Enter
wait_for "Cannot open the printer"
wait_for "y.bin: No such file or directory. Press a key."
screen | grep -qF "not responding" && fail "the retry window showed"
keys Enter
quit_from_the_first_form
[ ! -e "$work/missing" ] || fail "the missing folder was made"
echo "PASS"
