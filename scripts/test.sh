#!/bin/sh
# Sets up what is missing, builds Tor-Vel with its tests and runs them: once
# as built for use, once under AddressSanitizer and UndefinedBehaviorSanitizer;
# then runs each fuzz target for a short while (FUZZ_SECONDS, default 10).
#
#   scripts/test.sh           everything, as continuous integration runs it
#   scripts/test.sh --quick   one build and its tests (unit and end-to-end),
#                             for day-to-day work
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
quick=no
case "${1:-}" in
    --quick) quick=yes ;;
    "") ;;
    *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac
"$root/scripts/install-deps.sh"

# TORVEL_TESTS is said each time: the example configures the same build
# folder without the tests, and a cache that kept that would test nothing.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVEL_TESTS=ON
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && ctest --output-on-failure --no-tests=error -j"$jobs")
[ "$quick" = yes ] && exit 0

cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DTORVEL_SANITIZE=ON -DTORVEL_TESTS=ON
cmake --build "$root/build-sanitize" -j"$jobs"
(cd "$root/build-sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure --no-tests=error -j"$jobs")

"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-10}"
