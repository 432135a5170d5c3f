#!/bin/sh
# The printer's pins in a real terminal (tmux, 80 by 25), in a folder
# without a profile: "24" answered on the setup screen and saved with F10
# goes into the profile, and the print that follows is the 24-pin stream
# (24-dot images, ESC * 33); /PINS=9 on the command line prints the 9-pin
# stream (ESC L) from the same profile.
#   printer_pins_e2e.sh PATH/TO/torvel
set -eu

torvel=$(realpath "$1")
. "$(dirname "$0")/tmux_session.sh"

printf 'ONE LINE\r\n' > "$work/R.PRN"

start_session "TERM=xterm-256color '$torvel'; echo \$? > status; sleep 30"
wait_for "Press <Enter> to start"
keys F1
wait_for "Printer <9>-pin or <24>-pin    : 9"
screen | grep -q "^Snow check, <Y>es or <N>o      : N" || fail "the snow answer moved"
keys Enter Enter Enter Enter Enter Enter Enter
# The answer's field: "7" is refused (the field keeps it), "24" taken.
keys C-y 7 Enter
keys C-y 2 4 F10
wait_for "Press <Enter> to start"
keys Escape
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.05; done
[ "$(cat "$work/status")" = 0 ] || fail "the program ended with $(cat "$work/status")"
tail -n 1 "$work/TORVEL.PRO" | grep -q "^PRINTER PINS 24" || fail "no pins line: $(tail -n 2 "$work/TORVEL.PRO")"

# Printing at once: the profile's 24 pins, then the command line's 9.
# has BYTES FILE: the file holds the bytes (written as octal escapes).
has() { od -An -c -v "$2" | tr -d ' \n' | grep -qF "$1"; }
(cd "$work" && TORVEL_PRINTER="$work/24.prn" "$torvel" R.PRN /GO </dev/null >/dev/null 2>&1) ||
    fail "the 24-pin print failed"
has '033*!' "$work/24.prn" || fail "no 24-dot image in the 24-pin stream"
has '033L' "$work/24.prn" && fail "an 8-dot image in the 24-pin stream"
(cd "$work" && TORVEL_PRINTER="$work/9.prn" "$torvel" R.PRN /PINS=9 /GO </dev/null >/dev/null 2>&1) ||
    fail "the 9-pin print failed"
has '033L' "$work/9.prn" || fail "no 8-dot image in the 9-pin stream"
has '033*!' "$work/9.prn" && fail "a 24-dot image in the 9-pin stream"
echo "PASS"
