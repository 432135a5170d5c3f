#!/bin/sh
# Drives the real program in tmux with a printer that takes about 1,500
# bytes a second: a key must open the pause window at once, the printer
# must get little more while it is open, and Esc must end the job soon.
#
#   printer_pacing.sh TORVEL [LISTING_AWK]
# Prints the measured times; fails when one is far beyond its goal.
set -eu

torvel=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
awk_script=${2:-$(dirname "$0")/../../bench/make_listing.awk}
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed; skipped"; exit 77; }

work=$(mktemp -d /tmp/torvel-pacing.XXXXXX)
session=torvel-pacing-$$
# A tmux server of its own: its own socket, no user configuration.
tmx() { tmux -L "$session" -f /dev/null "$@"; }
cleanup() {
    tmx kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
awk -v n=300 -f "$awk_script" > "$work/L.PRN"

# The slow printer: 150 bytes every tenth of a second; the running total
# of bytes taken in $work/taken.
cat > "$work/printer.sh" <<'END'
total=0
while :; do
    n=$(dd bs=150 count=1 status=none | wc -c)
    [ "$n" -eq 0 ] && break
    total=$((total + n))
    echo "$total" > taken.new && mv taken.new taken
    sleep 0.1
done
END
echo 0 > "$work/taken"

now_ms() { date +%s%3N; }
screen_has() { tmx capture-pane -p -t "$session" | grep -q "$1"; }
# Waits up to $2 seconds for text $1 on the screen; the time it took in ms.
wait_for() {
    start=$(now_ms)
    limit=$(( $2 * 1000 ))
    while ! screen_has "$1"; do
        [ $(( $(now_ms) - start )) -gt "$limit" ] && { echo "timeout waiting for: $1" >&2; return 1; }
        sleep 0.05
    done
    echo $(( $(now_ms) - start ))
}

tmx new-session -d -s "$session" -x 80 -y 25 -c "$work" \
    "TORVEL_PRINTER='|sh printer.sh' TORVEL_FONTS='$(dirname "$torvel")/fonts' '$torvel' L.PRN /GO /PH=14; echo ENDED-\$?; sleep 30"
wait_for "Press any key to pause" 20 >/dev/null
sleep 3

tmx send-keys -t "$session" x
to_window=$(wait_for "Printing interrupted" 20)
at_window=$(cat "$work/taken")
sleep 4
after_window=$(( $(cat "$work/taken") - at_window ))

tmx send-keys -t "$session" Escape
start=$(now_ms)
while screen_has "Printing interrupted"; do
    [ $(( $(now_ms) - start )) -gt 20000 ] && { echo "the pause window never closed" >&2; exit 1; }
    sleep 0.05
done
to_gone=$(( $(now_ms) - start ))
to_end=$(wait_for "ENDED-" 60)
to_end=$(( to_end + to_gone ))
tmx capture-pane -p -t "$session" | grep "ENDED-" >/dev/null

echo "key to pause window:        ${to_window} ms"
echo "bytes taken while paused:   ${after_window} (in 4 s)"
echo "Esc to window gone:         ${to_gone} ms"
echo "Esc to end of job:          ${to_end} ms"
[ "$to_window" -le 1000 ] && [ "$to_gone" -le 1000 ] && [ "$after_window" -le 4500 ] && [ "$to_end" -le 8000 ]
