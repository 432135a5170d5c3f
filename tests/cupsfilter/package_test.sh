#!/bin/sh
# `cmake --install` and `cpack -G DEB` of the build folder: the programs,
# fonts, man pages, the CUPS filter and its PPD where a Debian user
# expects them, the package's run-time dependencies found from the
# programs' libraries, and the installed filter finding its fonts.
set -eu
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Installed under a prefix of its own.
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in bin/torvel bin/torvel-font bin/torvel-render lib/cups/filter/torvel-cups \
         share/torvel/fonts/NORMAL.FNT share/torvel/fonts/NARROW.FNT share/torvel/fonts/BOLD.FNT \
         share/torvel/fonts/LARGE.FNT share/ppd/torvel/torvel.ppd share/man/man1/torvel.1.gz \
         share/man/man1/torvel-font.1.gz share/man/man1/torvel-render.1.gz share/man/man8/torvel-cups.8.gz \
         share/doc/torvel/copyright share/doc/torvel/changelog.gz; do
    [ -e "$tmp/prefix/$f" ] || fail "cmake --install left out $f"
done
[ -x "$tmp/prefix/lib/cups/filter/torvel-cups" ] || fail "the filter is not executable"
# The installed filter finds the installed fonts, wherever the tree is.
printf 'Hello\n' >"$tmp/hello.txt"
(cd "$tmp" && env -u TORVEL_FONTS PPD="$tmp/prefix/share/ppd/torvel/torvel.ppd" \
    "$tmp/prefix/lib/cups/filter/torvel-cups" 1 u t 1 TorvelFont=NARROW hello.txt >"$tmp/out.prn" 2>"$tmp/err") ||
    fail "the installed filter did not print: $(cat "$tmp/err")"
[ -s "$tmp/out.prn" ] || fail "the installed filter printed nothing"

# The Debian package.
command -v dpkg-deb >/dev/null 2>&1 || fail "dpkg-deb is missing"
(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/deb" >"$tmp/cpack.log" 2>&1) ||
    { cat "$tmp/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$tmp"/deb/torvel_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$tmp/files"
for f in /usr/bin/torvel /usr/bin/torvel-font /usr/bin/torvel-render /usr/lib/cups/filter/torvel-cups \
         /usr/share/torvel/fonts/NORMAL.FNT /usr/share/torvel/fonts/NARROW.FNT /usr/share/torvel/fonts/README \
         /usr/share/ppd/torvel/torvel.ppd /usr/share/man/man1/torvel.1.gz /usr/share/man/man1/torvel-font.1.gz \
         /usr/share/man/man1/torvel-render.1.gz /usr/share/man/man8/torvel-cups.8.gz \
         /usr/share/doc/torvel/copyright /usr/share/doc/torvel/changelog.gz; do
    grep -qx "$f" "$tmp/files" || fail "the package lacks $f"
done
if grep -v -e '^/usr/' -e '^/$' "$tmp/files"; then fail "the package has files outside /usr"; fi
grep -q -e '_tests$' -e '\.a$' "$tmp/files" && fail "the package has tests or libraries"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libcups2 libpng16-16 zlib1g; do
    echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib"
done
# One version: the package's is the programs' and the man pages'.
version=$(dpkg-deb -f "$deb" Version)
[ "$("$tmp/prefix/bin/torvel" --version)" = "torvel $version" ] || fail "torvel --version is not $version"
for page in man1/torvel.1 man1/torvel-font.1 man1/torvel-render.1 man8/torvel-cups.8; do
    zcat "$tmp/prefix/share/man/$page.gz" | head -1 | grep -q "\"Tor-Vel $version\"" ||
        fail "$page is not of version $version"
done
zcat "$tmp/prefix/share/doc/torvel/changelog.gz" | head -1 | grep -q "^torvel ($version)" ||
    fail "the changelog is not of version $version"
dpkg-deb -f "$deb" Maintainer | grep -q '<[^@ ]*@[^> ]*>$' || fail "the maintainer has no e-mail address"
# The system's ncurses, not a copy of its own, in each program.
for program in bin/torvel bin/torvel-font; do
    objdump -p "$tmp/prefix/$program" | grep -q 'NEEDED *libncursesw' ||
        fail "$program does not use the system's ncurses"
done
# lintian finds no error and no warning (skipped where it is missing).
if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error,warning "$deb" >"$tmp/lintian" 2>&1 || { cat "$tmp/lintian"; fail "lintian: $deb"; }
else
    echo "lintian is missing (scripts/install-deps.sh installs it): not checked"
fi
echo "PASS: $(wc -l <"$tmp/files") entries in $(basename "$deb")"
