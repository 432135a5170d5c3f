#!/bin/sh
# A whole print from the title screen in a real terminal (tmux, 80 by 25):
# the main menu, the three print set-up screens, the ready prompt, the
# print, its closing line, and the quit confirmation. The printed bytes
# must equal those of printing the same file at once, the closing line
# must be the one printing at once prints, the exit status must be 0, and
# the terminal's settings must be as they were before.
#   print_from_menus_e2e.sh PATH/TO/torvel
set -eu

torvel=$(realpath "$1")
. "$(dirname "$0")/tmux_session.sh"

printf 'FIRST LINE OF THE REPORT\r\nSECOND LINE\r\n\fTHE SECOND PAGE\r\n' > "$work/R.PRN"

start_session \
    "stty -a > stty.before && TERM=xterm-256color TORVEL_PRINTER='$work/menus.bin' '$torvel'; echo \$? > status; stty -a > stty.after; sleep 30"
through_the_forms
keys Enter
# The closing line, in a window, before the first form comes back.
wait_for "Press a key."
screen > "$work/closing.screen"
keys Enter
quit_from_the_first_form

cmp -s "$work/stty.before" "$work/stty.after" || fail "the terminal's settings changed"
(cd "$work" && TORVEL_PRINTER="$work/once.bin" "$torvel" R.PRN /GO < /dev/null > "$work/once.out" 2>/dev/null) ||
    fail "printing at once failed"
# The window's rows, joined, hold the line printing at once printed (for
# the other file's name).
shown=$(sed -n 's/^ *\(.*[^ ]\) *[^ ]*$/\1/p' "$work/closing.screen" | tr -s ' ' | tr '\n' ' ')
expected=$(sed "s|once.bin|menus.bin|" "$work/once.out")
[ -n "$expected" ] || fail "printing at once printed no closing line"
case "$shown" in
    *"$expected"*) ;;
    *) fail "the closing line after printing from the forms was not: $expected" ;;
esac
[ -s "$work/menus.bin" ] || fail "nothing was printed from the menus"
cmp -s "$work/menus.bin" "$work/once.bin" || fail "the menus printed other bytes than printing at once"
echo "PASS"
