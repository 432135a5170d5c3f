#!/bin/sh
# Field E of the margins screen in a real terminal (tmux, 80 by 25), in a
# folder without a profile: a line spacing of 9 typed into field D lowers
# the lines-per-page maximum to 40 on the way to field E, which must then
# show 40 and let Esc and Enter leave at once.
#   lines_per_page_e2e.sh PATH/TO/torvel
set -eu

torvel=$(realpath "$1")
. "$(dirname "$0")/tmux_session.sh"

printf 'ONE LINE\r\n' > "$work/R.PRN"

# The row of field E, as the screen shows it now.
field_e_row() {
    screen | grep -F "E. Lines per page" || true
}

start_session \
    "TERM=xterm-256color TORVEL_PRINTER='$work/out.bin' '$torvel'; echo \$? > status; sleep 30"
wait_for "Press <Enter> to start"
keys Enter
wait_for "MAIN MENU"
keys 1
wait_for "./R.PRN"
keys F10
wait_for "Width magnification (1 to 5)"
keys F10
wait_for "E. Lines per page (maximum of 60)"
keys Enter Enter Enter 9
wait_for "The maximum number of lines per page is 40."
field_e_row | grep -q "maximum of 40): *40_" || fail "field E does not show 40: $(field_e_row)"

# Esc leaves to the magnification screen at once.
keys Escape
wait_for "Width magnification (1 to 5)"
keys F10
wait_for "E. Lines per page (maximum of 40)"
keys Enter Enter Enter 9
wait_for "The maximum number of lines per page is 40."
# Enter starts the print.
keys Enter
wait_for "Ready to start printing"
keys Escape
quit_from_the_first_form
[ ! -e "$work/TORVEL.PRO" ] || [ ! -s "$work/TORVEL.PRO" ] || fail "a profile was written"
echo "PASS"
