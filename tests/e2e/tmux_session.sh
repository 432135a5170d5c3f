# Shared by the end-to-end scripts that drive the real program in tmux:
# a work folder and a session of 80 by 25 that go away at the end, a
# failure that shows the screen, waiting for a text, and typing keys.
# Sourcing sets $work and $session; the script then starts the program
# with start_session COMMAND.

work=$(mktemp -d)
session="torvel-e2e-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $1" >&2
    tmux capture-pane -p -t "$session" >&2 2>/dev/null || true
    exit 1
}

# Runs COMMAND in the work folder, in a terminal of 80 by 25.
start_session() {
    tmux new-session -d -x 80 -y 25 -s "$session" "cd '$work' && $1"
}

# Waits until the screen shows the text (at most 20 seconds).
wait_for() {
    for _ in $(seq 200); do
        if tmux capture-pane -p -t "$session" 2>/dev/null | grep -qF -- "$1"; then return 0; fi
        sleep 0.1
    done
    fail "the screen never showed: $1"
}

keys() {
    tmux send-keys -t "$session" "$@"
    sleep 0.3
}
