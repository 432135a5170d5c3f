#!/bin/sh
# A real CUPS server prints through torvel-cups: cupsd started in the
# foreground with a configuration of its own in a temporary folder (its
# own server root, spool, logs and cache, listening on a socket there,
# file: devices allowed), a queue made with the PPD and a file: device,
# REPORT.PRN printed with lp. The output must equal the stream of
# `torvel REPORT.PRN NARROW /GO`, byte for byte, and the job's log must
# hold its PAGE: lines; a second job on A4 with two copies must equal two
# copies of /GO's stream on that paper. Then the queue's defaults, late
# UTF-8 and the reading options, a binary file raw or as text, page-ranges,
# page_log's sheets, a failing job that leaves the queue printing, banner
# pages, and a cancelled job that feeds its sheet out.
#
# Usage: cups_server_test.sh TORVEL TORVEL-CUPS SOURCE-FOLDER
# Exit 77 (skipped) only where cupsd cannot run here.
set -eu
absolute() { (cd "$(dirname "$1")" && echo "$(pwd)/$(basename "$1")"); }
torvel=$(absolute "$1")
filter=$(absolute "$2")
src=$(cd "$3" && pwd)

skip() { echo "SKIP: $*"; exit 77; }
fail() {
    echo "FAIL: $*"
    [ -f "$tmp/log/error_log" ] && tail -n 40 "$tmp/log/error_log"
    exit 1
}

[ "$(id -u)" -eq 0 ] || skip "cupsd must be started as root to run its filters as another user"
for p in cupsd lpadmin lp lpstat; do
    command -v "$p" >/dev/null 2>&1 || [ -x "/usr/sbin/$p" ] || skip "$p is not installed (scripts/install-deps.sh installs cups)"
done
cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
stock=/usr/lib/cups
[ -d "$stock/daemon" ] || skip "no CUPS helpers in $stock"
id lp >/dev/null 2>&1 || skip "no user lp for cupsd's filters"

tmp=$(mktemp -d /tmp/torvel-cups-test.XXXXXX)
pid=""
reader=""
cleanup() {
    # A slow printer left waiting is let go.
    if [ -n "$reader" ]; then
        touch "$tmp/out/slow.go" 2>/dev/null || true
        kill "$reader" 2>/dev/null || true
    fi
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    [ -z "${KEEP_LOG:-}" ] || cp "$tmp/log/error_log" "$KEEP_LOG"
    [ -z "${KEEP_LOG:-}" ] || cp "$tmp/log/page_log" "$KEEP_LOG.pages" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT INT TERM
# cupsd runs filters as lp and refuses ones in folders others can write.
chmod 755 "$tmp"
mkdir -p "$tmp/root/ppd" "$tmp/spool/tmp" "$tmp/log" "$tmp/cache" "$tmp/state" \
    "$tmp/bin/filter" "$tmp/bin/backend" "$tmp/fonts" "$tmp/out" "$tmp/go"
chmod 755 "$tmp/out" "$tmp/bin" "$tmp/bin/filter" "$tmp/bin/backend" "$tmp/fonts"
install -m 755 "$filter" "$tmp/bin/filter/torvel-cups"
install -m 644 "$src"/fonts/*.FNT "$tmp/fonts/"
# The stock helpers (cups-exec runs every filter) and backends.
ln -s "$stock/daemon" "$tmp/bin/daemon"
for b in "$stock"/backend/*; do ln -s "$b" "$tmp/bin/backend/"; done

cat > "$tmp/root/cups-files.conf" <<CONF
ServerRoot $tmp/root
RequestRoot $tmp/spool
TempDir $tmp/spool/tmp
CacheDir $tmp/cache
StateDir $tmp/state
ServerBin $tmp/bin
AccessLog $tmp/log/access_log
ErrorLog $tmp/log/error_log
PageLog $tmp/log/page_log
Printcap $tmp/printcap
FileDevice Yes
User lp
Group lp
SystemGroup root
SetEnv TORVEL_FONTS $tmp/fonts
CONF
cat > "$tmp/root/cupsd.conf" <<CONF
Listen $tmp/cups.sock
LogLevel debug
ErrorPolicy abort-job
Browsing No
WebInterface No
DefaultShared No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF

"$cupsd" -f -c "$tmp/root/cupsd.conf" -s "$tmp/root/cups-files.conf" >"$tmp/log/cupsd.out" 2>&1 &
pid=$!
export CUPS_SERVER="$tmp/cups.sock"
i=0
# lpstat -r ends with 0 either way: its words tell.
until [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
        pid=""
        cat "$tmp/log/cupsd.out" "$tmp/log/error_log" 2>/dev/null | tail -n 20
        skip "cupsd could not run here"
    fi
    i=$((i + 1))
    [ $i -lt 100 ] || fail "cupsd did not answer within 20 seconds"
    sleep 0.2
done

# Waits for a job to leave the queue; fails unless it completed.
wait_job() {
    job=$1
    i=0
    while lpstat -W not-completed -o 2>/dev/null | grep -q "^$job "; do
        # A filter that fails stops the job (it waits to be released).
        if grep -q "\[Job ${job##*-}\] Job stopped" "$tmp/log/error_log"; then
            grep "\[Job ${job##*-}\] \(ERROR\|WARNING\|PID\)" "$tmp/log/error_log"
            fail "job $job stopped: the filter failed"
        fi
        i=$((i + 1))
        [ $i -lt 300 ] || fail "job $job did not finish within 60 seconds"
        sleep 0.2
    done
    lpstat -W completed -o | grep -q "^$job " || fail "job $job did not complete"
    grep -q "\[Job ${job##*-}\] Job completed" "$tmp/log/error_log" ||
        fail "job $job did not end as completed"
}

job_id() { sed -n 's/^request id is \([^ ]*\) .*/\1/p'; }

"$lpadmin" -p dotmatrix -v "file:$tmp/out/first.prn" -P "$src/cups/torvel.ppd" -E ||
    fail "lpadmin could not make the queue"

# 1. The defaults of the PPD with the font NARROW: /GO's stream.
job=$(lp -d dotmatrix -o TorvelFont=NARROW "$src/examples/REPORT.PRN" | job_id)
[ -n "$job" ] || fail "lp did not take the job"
wait_job "$job"
cp "$src/examples/REPORT.PRN" "$tmp/go/"
(cd "$tmp/go" && TORVEL_FONTS="$src/fonts" TORVEL_PRINTER="$tmp/go/expected.prn" \
    "$torvel" REPORT.PRN NARROW /GO >/dev/null 2>&1) || fail "torvel /GO failed"
cmp "$tmp/go/expected.prn" "$tmp/out/first.prn" || fail "the queue's output differs from /GO's"
pages=$(grep -c "\[Job ${job##*-}\] PAGE: [0-9]* 1" "$tmp/log/error_log" || true)
[ "$pages" -ge 1 ] || fail "no PAGE: lines in the job's log"
echo "job $job: $(wc -c <"$tmp/out/first.prn") bytes as /GO's, $pages PAGE: lines"

# 2. A4, two copies: each copy /GO's stream on A4 (8.26 by 11.6 inches as
#    the settings hold it), the second starting a fresh sheet.
"$lpadmin" -p dotmatrix -v "file:$tmp/out/second.prn" || fail "lpadmin could not change the device"
job2=$(lp -d dotmatrix -n 2 -o media=A4 -o TorvelFont=NARROW "$src/examples/REPORT.PRN" | job_id)
[ -n "$job2" ] || fail "lp did not take the second job"
wait_job "$job2"
printf 'PAPER WIDTH 8.26\r\nPAPER HEIGHT 11.6\r\n' >"$tmp/go/TORVEL.PRO"
(cd "$tmp/go" && TORVEL_FONTS="$src/fonts" TORVEL_PRINTER="$tmp/go/a4.prn" \
    "$torvel" REPORT.PRN NARROW /GO >/dev/null 2>&1) || fail "torvel /GO on A4 failed"
cat "$tmp/go/a4.prn" "$tmp/go/a4.prn" | cmp - "$tmp/out/second.prn" ||
    fail "two copies on A4 differ from /GO's stream twice"
cmp -s "$tmp/go/a4.prn" "$tmp/go/expected.prn" && fail "A4 printed as letter paper"
pages2=$(grep -c "\[Job ${job2##*-}\] PAGE: [0-9]* 1" "$tmp/log/error_log" || true)
[ "$pages2" -eq $((2 * pages)) ] || fail "expected $((2 * pages)) PAGE: lines for two copies, found $pages2"
echo "job $job2: two copies on A4 as /GO's, $pages2 PAGE: lines"

# 3. Defaults set once for the queue reach every job.
"$lpadmin" -p dotmatrix -v "file:$tmp/out/third.prn" -o TorvelFont-default=NARROW \
    -o 'TorvelInit-default=<ESC>@' || fail "lpadmin could not set the queue's defaults"
job3=$(lp -d dotmatrix "$src/examples/REPORT.PRN" | job_id)
[ -n "$job3" ] || fail "lp did not take the third job"
wait_job "$job3"
printf 'PRINTER INIT <ESC>@\r\n' >"$tmp/go/TORVEL.PRO"
(cd "$tmp/go" && TORVEL_FONTS="$src/fonts" TORVEL_PRINTER="$tmp/go/init.prn" \
    "$torvel" REPORT.PRN NARROW /GO >/dev/null 2>&1) || fail "torvel /GO with an init string failed"
cmp "$tmp/go/init.prn" "$tmp/out/third.prn" || fail "the queue's defaults did not reach the job"
echo "job $job3: the queue's defaults as /GO's"

# 4. UTF-8 past the first 64 KiB: warned with the option that reads it,
#    and read as UTF-8 (tabs every 4) when asked, as /GO /UTF8 /TABS=4.
awk 'BEGIN { for (i = 0; i < 4200; i++) print "plain\tASCII line"; print "Gr\303\266\303\237e" }' \
    >"$tmp/go/LATE.TXT"
chmod 644 "$tmp/go/LATE.TXT"
"$lpadmin" -p dotmatrix -v "file:$tmp/out/late.prn" || fail "lpadmin could not change the device"
job4=$(lp -d dotmatrix "$tmp/go/LATE.TXT" | job_id)
wait_job "$job4"
grep -q "\[Job ${job4##*-}\] Read as code page 437 .* TorvelReading=UTF8 prints them as UTF-8" "$tmp/log/error_log" ||
    fail "no warning of UTF-8 past the first 64 KiB naming TorvelReading=UTF8"
"$lpadmin" -p dotmatrix -v "file:$tmp/out/utf8.prn" || fail "lpadmin could not change the device"
job5=$(lp -d dotmatrix -o TorvelReading=UTF8 -o TorvelTabs=4 "$tmp/go/LATE.TXT" | job_id)
wait_job "$job5"
(cd "$tmp/go" && TORVEL_FONTS="$src/fonts" TORVEL_PRINTER="$tmp/go/utf8.prn" \
    "$torvel" LATE.TXT NARROW /UTF8 /TABS=4 /GO >/dev/null 2>&1) || fail "torvel /GO /UTF8 failed"
cmp "$tmp/go/utf8.prn" "$tmp/out/utf8.prn" || fail "TorvelReading=UTF8 TorvelTabs=4 differ from /UTF8 /TABS=4"
echo "jobs $job4, $job5: late UTF-8 warned, and read as UTF-8 when asked"

# 5. A file that is not text goes to the printer raw, its own bytes, by
#    CUPS's conversion rules; sent as text it goes through the filter. A
#    raw job has no filter for a file: device to take its output from, so
#    a backend of the test's own (run as root, as its mode 700 asks)
#    stands for the printer.
cat >"$tmp/bin/backend/tvcopy" <<'BACKEND'
#!/bin/sh
[ $# -eq 0 ] && { echo 'direct tvcopy "Unknown" "Copies the job to a file"'; exit 0; }
if [ $# -ge 6 ]; then cat "$6"; else cat; fi >"${DEVICE_URI#tvcopy:}"
BACKEND
chmod 700 "$tmp/bin/backend/tvcopy"
head -c 3000 "$filter" >"$tmp/go/JOB.BIN"
chmod 644 "$tmp/go/JOB.BIN"
"$lpadmin" -p dotmatrix -v "tvcopy:$tmp/out/raw.prn" || fail "lpadmin could not change the device"
job6=$(lp -d dotmatrix "$tmp/go/JOB.BIN" | job_id)
wait_job "$job6"
cmp "$tmp/go/JOB.BIN" "$tmp/out/raw.prn" || fail "a binary job did not go to the printer raw"
"$lpadmin" -p dotmatrix -v "file:$tmp/out/text.prn" || fail "lpadmin could not change the device"
job7=$(lp -d dotmatrix -o document-format=text/plain "$tmp/go/JOB.BIN" | job_id)
wait_job "$job7"
(cd "$tmp/go" && TORVEL_FONTS="$src/fonts" TORVEL_PRINTER="$tmp/go/bin.prn" \
    "$torvel" JOB.BIN NARROW /GO >/dev/null 2>&1) || fail "torvel /GO of the binary file failed"
cmp "$tmp/go/bin.prn" "$tmp/out/text.prn" || fail "a binary job sent as text differs from /GO's"
echo "jobs $job6, $job7: a binary file raw, and as text through the filter"

# 6. page-ranges reaches the filter: pages 2 and 3 of the report, as the
#    filter prints them by hand, and page_log holds a line per sheet fed.
"$lpadmin" -p dotmatrix -v "file:$tmp/out/ranges.prn" -o TorvelFont-default=NORMAL \
    -o 'TorvelInit-default=None' || fail "lpadmin could not reset the queue"
job14=$(lp -d dotmatrix -o page-ranges=2-3 "$src/examples/REPORT.PRN" | job_id)
[ -n "$job14" ] || fail "lp did not take the page-ranges job"
wait_job "$job14"
TORVEL_FONTS="$src/fonts" PPD="$src/cups/torvel.ppd" "$filter" 1 u t 1 page-ranges=2-3 \
    "$src/examples/REPORT.PRN" >"$tmp/go/ranges.prn" 2>"$tmp/go/ranges.log" || fail "the filter by hand failed"
cmp "$tmp/go/ranges.prn" "$tmp/out/ranges.prn" || fail "page-ranges=2-3 did not print pages 2 and 3"
# Two sheets a page in the default font: pages 2 and 3 feed four, and
# page_log's line for the job says so.
sheets=$(sed -n "s/^dotmatrix [^ ]* ${job14##*-} \[[^]]*\] total \([0-9]*\) .*/\1/p" "$tmp/log/page_log")
[ "$sheets" = 4 ] || fail "expected 4 sheets in page_log for pages 2-3, found '$sheets'"
echo "job $job14: page-ranges=2-3, $sheets sheets in page_log"

# 7. A job that cannot print (a line too long) sends nothing, and the
#    queue goes on: the next job prints. CUPS marks a job whose filter
#    failed as stopped, whatever the error policy.
"$lpadmin" -p dotmatrix -v "file:$tmp/out/failed.prn" || fail "lpadmin could not change the device"
awk 'BEGIN { for (i = 0; i < 2000; i++) print "a short line"; s = "W"; while (length(s) < 40000) s = s s; print s }' \
    >"$tmp/go/long.txt"
job15=$(lp -d dotmatrix "$tmp/go/long.txt" | job_id)
[ -n "$job15" ] || fail "lp did not take the failing job"
i=0
until grep -q "\[Job ${job15##*-}\] Job stopped" "$tmp/log/error_log"; do
    i=$((i + 1))
    [ $i -lt 300 ] || fail "job $job15 did not fail within 60 seconds"
    sleep 0.2
done
[ ! -s "$tmp/out/failed.prn" ] || fail "the failing job sent $(wc -c <"$tmp/out/failed.prn") bytes"
grep -q "\[Job ${job15##*-}\] PAGE:" "$tmp/log/error_log" && fail "the failing job counted pages"
lpstat -p dotmatrix | grep -q "disabled" && fail "the failing job stopped the queue"
"$lpadmin" -p dotmatrix -v "file:$tmp/out/after.prn" || fail "lpadmin could not change the device"
job16=$(lp -d dotmatrix -o TorvelFont=NARROW "$src/examples/REPORT.PRN" | job_id)
[ -n "$job16" ] || fail "lp did not take the job after the failing one"
wait_job "$job16"
cmp "$tmp/go/expected.prn" "$tmp/out/after.prn" || fail "the job after the failing one differs from /GO's"
cancel "$job15" 2>/dev/null || true
echo "job $job15: refused before its first byte; job $job16 printed after it"

# 8. Banner pages: a job with job-sheets=standard prints the banner as text,
#    then the job.
"$lpadmin" -p dotmatrix -v "file:$tmp/out/banner.prn" || fail "lpadmin could not change the device"
job17=$(lp -d dotmatrix -o job-sheets=standard,none -o TorvelFont=NARROW "$src/examples/REPORT.PRN" | job_id)
[ -n "$job17" ] || fail "lp did not take the job with a banner"
wait_job "$job17"
size=$(wc -c <"$tmp/out/banner.prn")
[ "$size" -gt "$(wc -c <"$tmp/go/expected.prn")" ] || fail "no banner page before the job"
tail -c "$(wc -c <"$tmp/go/expected.prn")" "$tmp/out/banner.prn" | cmp - "$tmp/go/expected.prn" ||
    fail "the job after its banner differs from /GO's"
grep -q "\[Job ${job17##*-}\] Printing the banner page as text" "$tmp/log/error_log" ||
    fail "the banner page was not printed by the filter"
echo "job $job17: a banner page, then the job"

# 9. cancel: a slow printer (a FIFO read 50,000 bytes, then held) prints
#    part of a long job; cancelled, the filter finishes the command under
#    way, feeds the sheet out and ends the job with its closing codes.
mkfifo "$tmp/out/slow"
chmod 666 "$tmp/out/slow"
{ dd bs=1000 count=50 iflag=fullblock 2>/dev/null; touch "$tmp/out/slow.held"; until [ -e "$tmp/out/slow.go" ]; do
    sleep 0.1; done; cat; } <"$tmp/out/slow" >"$tmp/out/slow.prn" &
reader=$!
"$lpadmin" -p dotmatrix -v "file:$tmp/out/slow" || fail "lpadmin could not change the device"
job18=$(lp -d dotmatrix -n 20 "$src/examples/REPORT.PRN" | job_id)
[ -n "$job18" ] || fail "lp did not take the long job"
i=0
until [ -e "$tmp/out/slow.held" ]; do
    i=$((i + 1))
    [ $i -lt 300 ] || fail "the long job did not begin within 60 seconds"
    sleep 0.2
done
cancel "$job18" || fail "cancel refused job $job18"
touch "$tmp/out/slow.go"
wait "$reader"
reader=""
# The printer has the last byte before the scheduler has logged the
# filter's closing note: the note is waited for.
i=0
until grep -q "\[Job ${job18##*-}\] The job was cancelled; the sheet in the printer was fed out" "$tmp/log/error_log"; do
    i=$((i + 1))
    [ $i -lt 150 ] || fail "the cancelled job did not feed its sheet out"
    sleep 0.2
done
[ "$(tail -c 4 "$tmp/out/slow.prn" | od -An -tx1 | tr -d ' \n')" = 1b321b32 ] ||
    fail "the cancelled job's stream does not end with the job's closing codes"
[ "$(wc -c <"$tmp/out/slow.prn")" -lt $((10 * $(wc -c <"$tmp/out/first.prn"))) ] ||
    fail "the cancelled job printed on"
echo "job $job18: cancelled after $(wc -c <"$tmp/out/slow.prn") bytes, its sheet fed out"

# No job was warned of an option CUPS passed on its own.
if grep -E "\[Job [0-9]+\] .*(is not one of torvel-cups|is ignored)" "$tmp/log/error_log"; then
    fail "the filter warned of options CUPS passes to every filter"
fi

kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
echo "PASS"
