#!/bin/sh
# The rooms of src/ and the includes between them: each room's lines, and
# the folder include graph (room A includes a header of room B). The graph
# holds no cycle, and no room holds more than a fifth of the lines of src/,
# so the program stays a stack of rooms of a readable size. Prints the
# rooms' lines and the graph's edges, lowest rooms first.
src=${1:?usage: room_graph_test.sh SRC_DIR}
status=0

total=$(cat "$src"/*/*.cpp "$src"/*/*.h | wc -l)
echo "src: $total lines"
for dir in "$src"/*/; do
    room=$(basename "$dir")
    lines=$(cat "$dir"*.cpp "$dir"*.h 2>/dev/null | wc -l)
    echo "  $room: $lines lines ($((lines * 100 / total)) %)"
    if [ $((lines * 5)) -gt "$total" ]; then
        echo "the room $room holds more than a fifth of src/" >&2
        status=1
    fi
done

# One edge "A B" for each room A that includes a header of another room B.
edges=$(for dir in "$src"/*/; do
    room=$(basename "$dir")
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)\/.*/\1/p' "$dir"*.cpp "$dir"*.h 2>/dev/null |
        sort -u | while read -r below; do
            [ "$below" != "$room" ] && [ -d "$src/$below" ] && echo "$room $below"
        done
done)
echo "includes:"
echo "$edges" | sed 's/^/  /'
# tsort orders the rooms and says so when the graph holds a loop.
if ! order=$(echo "$edges" | tsort 2>&1 >/dev/null) || [ -n "$order" ]; then
    echo "the rooms include each other in a cycle:" >&2
    echo "$order" >&2
    status=1
fi
echo "order, highest first: $(echo "$edges" | tsort 2>/dev/null | tr '\n' ' ')"
exit $status
