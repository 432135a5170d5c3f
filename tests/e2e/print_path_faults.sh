#!/bin/sh
# The real program printing at once without a terminal, where the print
# path meets the outside world at its worst: a printer whose reader goes
# away, standard output or error closed or broken, and the ending signals
# while a print command reads the job.
#   print_path_faults.sh PATH/TO/torvel
set -u

torvel=$(realpath "$1")
fonts=$(dirname "$torvel")/fonts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
}
cd "$work" || exit 1
export TORVEL_FONTS="$fonts"

# Three pages of wide lines: far more bytes than a pipe holds.
awk 'BEGIN { for (i = 1; i <= 150; i++) printf "LINE %03d %s\r\n", i, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789" }' > R.PRN
TORVEL_PRINTER="$work/whole.bin" "$torvel" R.PRN /GO < /dev/null > /dev/null 2>&1 || fail "the reference print failed"

# A printer FIFO whose reader quits: the printer refused, said with the
# system's reason, not the program killed by SIGPIPE.
# The reader holds the FIFO open before the program opens it (opened for
# reading and writing, which never waits), so the program never meets a
# FIFO without a reader; the parent's copy is closed at once. The reader's
# own copy writes too, so it would wait for ever on a program that ended
# early: it is ended with the program.
mkfifo lp
exec 3<>lp
head -c 100000 <&3 > /dev/null &
reader=$!
exec 3<&-
TORVEL_PRINTER="$work/lp" "$torvel" R.PRN /GO < /dev/null > /dev/null 2> fifo.err
status=$?
kill "$reader" 2> /dev/null
wait "$reader"
[ "$status" = 1 ] || fail "a FIFO whose reader quit ended with status $status"
grep -q "Broken pipe" fifo.err || fail "a FIFO whose reader quit: no reason given: $(cat fifo.err)"

# Standard output or error closed, or a pipe whose reader is gone: the job
# is printed whole all the same. The pipe without a reader is a FIFO opened
# for writing while a reader holds it, the reader then closed.
mkfifo gone
for case in "stderr closed" "stdout closed" "stderr reader gone" "both closed"; do
    rm -f out.bin status
    case "$case" in
        "stderr closed") TORVEL_PRINTER="$work/out.bin" "$torvel" R.PRN /GO < /dev/null > /dev/null 2>&-; echo $? > status ;;
        "stdout closed") TORVEL_PRINTER="$work/out.bin" "$torvel" R.PRN /GO < /dev/null >&- 2> /dev/null; echo $? > status ;;
        "both closed") TORVEL_PRINTER="$work/out.bin" "$torvel" R.PRN /GO < /dev/null >&- 2>&-; echo $? > status ;;
        "stderr reader gone")
            exec 4<>gone 5>gone 4<&-
            TORVEL_PRINTER="$work/out.bin" "$torvel" R.PRN /GO < /dev/null > /dev/null 2>&5; echo $? > status
            exec 5>&- ;;
    esac
    [ "$(cat status)" = 0 ] || fail "$case: status $(cat status)"
    cmp -s out.bin whole.bin || fail "$case: the printed file is not the whole job"
done
ls -A | grep -q '^\.out\.bin\.' && fail "a temporary printer file was left behind"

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

# The ending signals without a terminal, while a print command is fed: the
# job stops as Esc stops it (the command under way whole, the sheet fed
# out, the closing codes sent), so that whatever prints the stream is never
# left inside a graphics line to swallow the next job; then the program
# ends by the signal. The command takes the job's first byte, tells its
# pid and reads nothing for a while: the signal always finds the program
# in the middle of the job. Then it takes the rest of the stream, which
# must end as a job ends, short of the whole job.
for sig in INT TERM HUP; do
    rm -f got whole command.pid
    TORVEL_PRINTER="|dd bs=1 count=1 of=/dev/null 2> /dev/null; echo \$\$ > '$work/command.pid'; sleep 3; cat > '$work/got'; touch '$work/whole'" \
        env --default-signal=INT "$torvel" R.PRN /GO < /dev/null > /dev/null 2>&1 &
    pid=$!
    for _ in $(seq 400); do [ -s command.pid ] && break; sleep 0.05; done
    [ -s command.pid ] || fail "SIG$sig: the print command never started"
    kill -s "$sig" "$pid"
    wait "$pid"
    status=$?
    [ "$status" -gt 128 ] || fail "SIG$sig: the program ended with status $status"
    ended "$(cat command.pid)" || fail "SIG$sig: the print command outlived the program"
    [ -e whole ] || fail "SIG$sig: the print command did not get the end of the stopped job"
    [ "$(tail -c 4 got | od -An -tx1 | tr -d ' \n')" = 1b321b32 ] || fail "SIG$sig: the stream does not end as a job ends"
    [ "$(wc -c < got)" -lt "$(wc -c < whole.bin)" ] || fail "SIG$sig: the whole job was printed"
done

[ "$failures" = 0 ] || exit 1
echo "PASS"
