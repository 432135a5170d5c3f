# Shared by the end-to-end scripts that drive the real program in tmux:
# a work folder and a session of 80 by 25 on a tmux server of their own
# (its own socket, no user configuration), both gone at the end; a failure
# that shows the screen; waiting for a text; typing keys. Every wait is
# bounded. Sourcing sets $work and $session and defines tmx (tmux on the
# private server); the script then starts the program with
# start_session COMMAND.

command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed; skipped"; exit 77; }
work=$(mktemp -d)
session="torvel-e2e-$$"
tmx() { tmux -L "$session" -f /dev/null "$@"; }
trap 'tmx kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $1" >&2
    tmx capture-pane -p -t "$session" >&2 2>/dev/null || true
    exit 1
}

# Runs COMMAND in the work folder, in a terminal of 80 by 25.
start_session() {
    tmx new-session -d -x 80 -y 25 -s "$session" "cd '$work' && $1"
}

screen() { tmx capture-pane -p -t "$session" 2>/dev/null; }

# Waits until the screen shows the text (at most 20 seconds).
wait_for() {
    for _ in $(seq 400); do
        if screen | grep -qF -- "$1"; then return 0; fi
        sleep 0.05
    done
    fail "the screen never showed: $1"
}

# Waits until the screen has stopped changing: the same picture twice,
# 50 ms apart (at most 5 seconds), so the next key meets a program that
# has finished answering the last one.
settle() {
    last=$(screen)
    for _ in $(seq 100); do
        sleep 0.05
        now=$(screen)
        [ "$now" = "$last" ] && return 0
        last=$now
    done
}

# Types the keys (tmux key names), then waits for the program's answer:
# the screen changing (at most a second: some keys only beep) and then
# settling.
keys() {
    before=$(screen)
    tmx send-keys -t "$session" "$@"
    for _ in $(seq 20); do
        [ "$(screen)" != "$before" ] && break
        sleep 0.05
    done
    settle
}

# From the title screen through the three print set-up forms with the
# values they offer (the work folder's R.PRN), to "Ready to start printing".
through_the_forms() {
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
}

# From the first form back to the main menu and out of the program, which
# must end with status 0 (the session's command writes it to $work/status).
quit_from_the_first_form() {
    wait_for "File to be printed:"
    keys Escape
    wait_for "MAIN MENU"
    keys 5
    wait_for "Do you want to exit from Tor-Vel?"
    keys Enter
    for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done
    [ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "the exit status was $(cat "$work/status" 2>/dev/null)"
}
