#!/bin/sh
# Builds the fuzz targets of fuzz/ with clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer into build-fuzz/, and runs each for SECONDS
# (default 60) on a copy of its seed corpus kept in build-fuzz/, so new
# corpus entries stay out of the repository. Ends with a failure as soon as
# a target finds a crash, a leak, a time-out or a broken expectation; the
# input that caused it is left in build-fuzz/artifacts/TARGET/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]   e.g. scripts/fuzz.sh 600 escp
#
# Targets: the NAME of each fuzz/NAME_fuzz.cpp (all of them by default).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=60
case "${1:-}" in
    ''|*[!0-9]*) ;;
    *) seconds=$1; shift ;;
esac
# Every target of fuzz/ unless some are named.
all_targets=$(cd "$root/fuzz" && ls *_fuzz.cpp | sed 's/_fuzz\.cpp$//' | tr '\n' ' ')
targets=${*:-$all_targets}

command -v clang++ >/dev/null 2>&1 || "$root/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTORVEL_FUZZ=ON -DTORVEL_TESTS=OFF >/dev/null
for t in $targets; do
    [ -f "$root/fuzz/${t}_fuzz.cpp" ] || { echo "fuzz.sh: no target \"$t\"" >&2; exit 2; }
    cmake --build "$build" -j"${FUZZ_JOBS:-2}" --target "${t}_fuzz"
done

for t in $targets; do
    corpus="$build/corpus/$t"
    artifacts="$build/artifacts/$t"
    mkdir -p "$corpus" "$artifacts"
    cp "$root/fuzz/corpus/$t/"* "$corpus/"
    # One input already composes a whole page: shorter inputs keep the
    # search quick.
    case $t in
        composition) extra="-max_len=2048" ;;
        *) extra="" ;;
    esac
    echo "== $t: $seconds s"
    # shellcheck disable=SC2086
    if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" $extra "$corpus" \
        >"$build/$t.log" 2>&1; then
        tail -n 60 "$build/$t.log" >&2
        echo "fuzz.sh: $t found a fault; the input is in $artifacts/" >&2
        exit 1
    fi
    grep -E "stat::number_of_executed_units|^#[0-9]+.*DONE" "$build/$t.log" | tail -n 2
    echo "corpus: $(find "$corpus" -type f | wc -l) inputs"
done
