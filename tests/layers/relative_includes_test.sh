#!/bin/sh
# A room reaches another room's headers only through the include roots the
# build gives it, which hold the rooms below it alone. A relative path that
# climbs out of the room's folder ("../startup/...") would pass by them:
# none may stand in src/.
src=${1:?usage: relative_includes_test.sh SRC_DIR}
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*\.\./' "$src")
if [ -n "$found" ]; then
    echo "includes that leave their folder by a relative path:" >&2
    echo "$found" >&2
    exit 1
fi
exit 0
