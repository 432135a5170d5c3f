#!/bin/sh
# Makes a new font from the main menu in a real terminal (tmux, 80 by 25),
# draws a dot in the letter A, saves it, leaves the program, and checks
# the font file.
#   font_editor_e2e.sh PATH/TO/torvel
set -eu

torvel=$(realpath "$1")
. "$(dirname "$0")/tmux_session.sh"

start_session "TERM=xterm-256color '$torvel'; sleep 30"
wait_for "Press <Enter> to start"
keys Enter
wait_for "MAIN MENU"
keys 3
wait_for "MAKE A NEW FONT"
keys E 2 E F10
wait_for "Select a letter with the arrow keys"
keys Enter
wait_for "Use arrow keys to move"
keys Home Space Enter
wait_for "Select a letter with the arrow keys"
keys Escape
wait_for "Name of the font to be created"
keys Escape
wait_for "MAIN MENU"
keys 5
wait_for "Do you want to exit"
keys Enter

font="$work/E2E.FNT"
[ -f "$font" ] || fail "no font file E2E.FNT"
size=$(wc -c < "$font")
[ "$size" -eq 4080 ] || fail "E2E.FNT has $size bytes, not 34 records of 120"
[ "$(head -c 20 "$font")" = "12  5   1   8   3   " ] || fail "the header is not the left-justified defaults"
# Record 34 is A: its first row holds the dot in the first cell.
[ "$(tail -c +3961 "$font" | head -c 8 | od -An -c | tr -s ' ')" = " B \\r \\n" ] ||
    fail "letter A does not hold the dot at its top left"
echo "PASS"
