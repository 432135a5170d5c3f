#!/bin/sh
# Installs the Debian packages that building, testing, fuzzing and the
# benchmark need; only those that are missing. Run as root, or with sudo
# available. libFuzzer (libclang_rt.fuzzer) comes with libclang-rt-14-dev.
set -eu

packages="build-essential cmake pkg-config libncurses-dev libpng-dev zlib1g-dev libisal-dev googletest libgtest-dev libgmock-dev libicu-dev libsixel-dev tmux clang clang-format libclang-rt-14-dev"
# xfonts-base holds the sources of the shipped fonts: the tests rebuild them.
packages="$packages xfonts-base"
# CUPS: libcups2-dev for the filter torvel-cups, cups and cups-client for
# the test that prints through a real cupsd and for cupstestppd; groff and
# man-db render the man pages in their test.
packages="$packages libcups2-dev cups cups-client groff-base man-db"
# lintian checks the Debian package in its test.
packages="$packages lintian"
# ghostscript and qpdf check the preview's PDF in the tests; poppler's and
# mupdf's tools draw it as the other viewers do.
packages="$packages ghostscript qpdf poppler-utils mupdf-tools"
if [ "${1:-}" = "--bench" ]; then
    packages="$packages enscript time"
fi
# Every bitmap font of the Linux font packages, for bench/import_all.sh.
if [ "${1:-}" = "--fonts-all" ]; then
    packages="$packages xfonts-75dpi xfonts-100dpi xfonts-terminus console-setup-linux time"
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
