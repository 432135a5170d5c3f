#!/bin/sh
# The real program in a real terminal (tmux, 80 by 25) where the terminal
# or the shell ends it: a print command that fails from the forms says why;
# a terminal that goes away while SIGHUP is ignored ends the program as a
# hangup does (no spinning on a dead terminal; a print command is first
# given the job stopped as Esc stops it, ended whole); a program stopped
# and then ended by the shell ends, though the terminal is no longer its
# own. Every wait is for a condition, bounded.
#   terminal_endings_e2e.sh PATH/TO/torvel
set -eu

torvel=$(realpath "$1")
. "$(dirname "$0")/tmux_session.sh"

# Three pages of wide lines: far more bytes than a pipe holds.
awk 'BEGIN { for (i = 1; i <= 150; i++) printf "LINE %03d %s\r\n", i, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG" }' \
    > "$work/R.PRN"

# True once process $1 has ended (within 20 seconds); one that waits to be
# collected by a parent of its own has ended too.
ended() {
    for _ in $(seq 400); do
        state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null) || return 0
        case "$state" in Z*|X*|"") return 0 ;; esac
        sleep 0.05
    done
    return 1
}

# The print command of these cases: it tells its pid, reads nothing for a
# while, so that the ending always finds the job under way, then reads the
# rest and marks the end of its input.
# ($work, made by mktemp, holds no blank or quote; the value goes in single
# quotes.)
slow_command="|echo \$\$ > $work/command.pid; sleep 3; cat > /dev/null; touch $work/whole"

wait_for_file() {
    for _ in $(seq 400); do [ -s "$1" ] && return 0; sleep 0.05; done
    fail "$2"
}

# From the forms, a print command that fails: its status and what it said
# last, in the window; nothing of an error number.
start_session "TERM=xterm-256color TORVEL_PRINTER='|cat >/dev/null; echo lp: printer not found >&2; exit 1' \
'$torvel'; echo \$? > status; sleep 30"
through_the_forms
keys Enter
wait_for "The print command ended with status 1: lp: printer not found."
screen | grep -qF "Error 57" && fail "the window gave an error number"
keys Enter
wait_for "MAIN MENU"
keys 5
wait_for "Do you want to exit from Tor-Vel?"
keys Enter
wait_for_file "$work/status" "the program did not end"
tmx kill-server

# The terminal goes away while SIGHUP is ignored: at the title screen, and
# printing at once through a print command, which must end with it.
for case in title print; do
    rm -f "$work/pid" "$work/command.pid" "$work/whole"
    session="torvel-e2e-$$-$case"
    if [ "$case" = title ]; then
        start_session "trap '' HUP; echo \$\$ > pid; exec env TERM=xterm-256color '$torvel'"
        wait_for "Press <Enter> to start"
    else
        start_session "trap '' HUP; echo \$\$ > pid; exec env TERM=xterm-256color TORVEL_PRINTER='$slow_command' \
'$torvel' R.PRN /GO"
        wait_for_file "$work/command.pid" "$case: the print command never started"
    fi
    pid=$(cat "$work/pid")
    tmx kill-server
    ended "$pid" || { ps -o pid,stat,pcpu,cmd -p "$pid" >&2; kill -9 "$pid"; fail "$case: the program outlived its terminal"; }
    if [ "$case" = print ]; then
        ended "$(cat "$work/command.pid")" || fail "$case: the print command outlived the program"
        [ -e "$work/whole" ] || fail "$case: the print command never got the end of the stopped job"
    fi
done

# Stopped, then ended by the shell (kill %1 sends SIGTERM and SIGCONT)
# while printing at once through a print command: the program ends, though
# the terminal now belongs to the shell.
session="torvel-e2e-$$-stopped"
start_session "PS1='ready$ ' exec bash --norc --noprofile -i"
# Typed only once the shell is there to read it.
wait_for 'ready$'
tmx send-keys -t "$session" "TERM=xterm-256color TORVEL_PRINTER='$slow_command' '$torvel' R.PRN /GO" Enter
wait_for_file "$work/command.pid" "stopped: the print command never started"
shell=$(tmx display-message -p -t "$session" '#{pane_pid}')
pid=$(tr -d ' \n' < "/proc/$shell/task/$shell/children")
kill -TSTP "$pid"
wait_for "Stopped"
tmx send-keys -t "$session" "kill %1" Enter
ended "$pid" || { ps -o pid,stat,cmd -p "$pid" >&2; kill -9 "$pid"; fail "stopped: the program did not end"; }
ended "$(cat "$work/command.pid")" || fail "stopped: the print command outlived the program"
echo "PASS"
