#!/bin/sh
# Sets up what is missing, builds Tor-Vel and prints the shipped example
# sideways with the NARROW font on letter paper (8.5 by 11 inches). The
# bytes go where TORVEL_PRINTER says; unset, they become the preview
# TORVEL.PDF in the examples folder.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DTORVEL_TESTS=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" >/dev/null
cd "$root/examples"
TORVEL_FONTS="$root/fonts" exec "$root/build/torvel" REPORT.PRN NARROW /GO
