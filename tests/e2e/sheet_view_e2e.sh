#!/bin/sh
# The sheet view in a real terminal (tmux, 80 by 25, braille): opened with
# F5 from the third print set-up form, it shows the job's first sheet and
# its status line; zoom, pan and the next sheet answer; Esc comes back to
# the form with its values as they were (a value typed before F5 kept);
# printing from there then sends the same bytes as printing at once with
# that value. Nothing is printed or written while the view is open.
#   sheet_view_e2e.sh PATH/TO/torvel
set -eu

torvel=$(realpath "$1")
. "$(dirname "$0")/tmux_session.sh"

printf 'FIRST LINE OF THE REPORT\r\nSECOND LINE\r\n\fTHE SECOND PAGE\r\n' > "$work/R.PRN"

start_session \
    "TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 TORVEL_VIEW=braille TORVEL_PRINTER='$work/menus.bin' '$torvel'; echo \$? > status; sleep 30"
wait_for "Press <Enter> to start"
keys Enter
wait_for "MAIN MENU"
keys 1
wait_for "./R.PRN"
keys F10
wait_for "Width magnification (1 to 5)"
keys F10
wait_for "E. Lines per page (maximum of"
wait_for "<F5>View"
# A left margin of 0.5 typed, then the view of the job so set up.
keys 0 . 5
keys F5
wait_for "Sheet 1 of 1+"
wait_for "whole 1:"
screen | grep -q "$(printf '\342\243')" || screen | grep -q "$(printf '\342\240')" || fail "no braille on the screen"
keys 1
wait_for "Sheet 1 of 1+  1:1"
# The zoom keeps the centre in view; the arrows move the view on the sheet.
across=$(screen | grep -o "across [0-9]*-[0-9]*%")
keys Right
[ "$(screen | grep -o "across [0-9]*-[0-9]*%")" != "$across" ] || fail "Right did not pan"
down=$(screen | grep -o "down [0-9]*-[0-9]*%")
keys Down
[ "$(screen | grep -o "down [0-9]*-[0-9]*%")" != "$down" ] || fail "Down did not pan"
keys +
wait_for "2:1"
keys PageDown
wait_for "Sheet 2 of 2"
[ ! -e "$work/menus.bin" ] || fail "the view wrote the printer's file"
keys Escape
wait_for "E. Lines per page (maximum of"
screen | grep -q "A. Left margin.* 0.5" || fail "the left margin typed before the view was not kept"
screen > "$work/form.screen"
keys F10
wait_for "Ready to start printing"
keys Enter
wait_for "Press a key."
keys Enter
wait_for "File to be printed:"
keys Escape
wait_for "MAIN MENU"
keys 5
wait_for "Do you want to exit from Tor-Vel?"
keys Enter
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "the exit status was $(cat "$work/status" 2>/dev/null)"

(cd "$work" && TORVEL_PRINTER="$work/once.bin" "$torvel" R.PRN /LM=.5 /GO < /dev/null > /dev/null 2>&1) ||
    fail "printing at once failed"
[ -s "$work/menus.bin" ] || fail "nothing was printed from the menus"
cmp -s "$work/menus.bin" "$work/once.bin" || fail "printing after the view sent other bytes than printing at once"
echo "PASS"
