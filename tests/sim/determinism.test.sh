#!/bin/bash
# The same seed and frame times give the same games: two short bot games with a small block set
# print exactly the recorded table (lengths, winners, landed and broken blocks, final piles), and
# the second game played alone prints the same row as after the first, so no state leaks between
# games; with nothing painted the games are the same again, so drawing never steers the rules. The
# same games between the old band bots are the table recorded before the computer players came, so
# the rules themselves have not changed.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sim() {
    "$VORLITH_RUN_DIR/vorlith-sim" --max-minutes 1 --no-timing --blocks "$here/small-blocks.txt" \
        --data "$VORLITH_RUN_DIR/data.cfl" "$@"
}
sim --games 2 --seed 7 >"$work/both.txt"
diff -u "$here/expected-summary.txt" "$work/both.txt"
sim --games 2 --seed 7 --strengths band,band >"$work/band.txt"
diff -u "$here/expected-summary-band.txt" "$work/band.txt"
sim --games 1 --seed 8 >"$work/second.txt"
second_alone="$(sed -n 2p "$work/second.txt" | sed 's/^ *1 / 2 /')"
second_after="$(sed -n 3p "$work/both.txt" | sed 's/^ *2 / 2 /')"
if [ "$second_alone" != "$second_after" ]; then
    echo "game with seed 8 differs when played after another game:"
    echo "alone: $second_alone"
    echo "after: $second_after"
    exit 1
fi
sim --games 2 --seed 7 --blind >"$work/blind.txt"
diff -u "$work/both.txt" "$work/blind.txt"
