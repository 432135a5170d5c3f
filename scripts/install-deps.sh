#!/bin/sh
# Installs the Debian packages that building, testing, fuzzing and the
# benchmark need; only those that are missing. Run as root, or with sudo
# available. libFuzzer (libclang_rt.fuzzer) comes with libclang-rt-14-dev.
set -eu

# ghostscript and qpdf check the preview's PDF in the tests.
packages="build-essential cmake pkg-config libncurses-dev libpng-dev zlib1g-dev googletest libgtest-dev libgmock-dev tmux clang libclang-rt-14-dev ghostscript qpdf"
if [ "${1:-}" = "--bench" ]; then
    packages="$packages enscript time poppler-utils"
fi
# The source faces of the shipped fonts, to regenerate them (fonts/README).
if [ "${1:-}" = "--fonts" ]; then
    packages="$packages xfonts-base"
fi

missing=""
for p in $packages; do
    dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    run=""
elif command -v sudo >/dev/null 2>&1; then
    run="sudo"
else
    echo "Please install as root:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$run apt-get update -qq
$run apt-get install -y -qq $missing
