#!/bin/bash
# The simulator's trace tells a game as its table row does: each landing of a seat has its "land"
# line (a field takes in one block at most a frame), and the last line of each seat counts the
# blocks the row says it landed and broke; the times never run backwards and stay within the game,
# and a pile's rows over the entry column never pass its highest. Without --trace the table is the
# same and has no such line.
set -eu
sim() {
    "$VORLITH_RUN_DIR/vorlith-sim" --games 2 --seed 41 --max-minutes 3 --no-timing --blind \
        --strengths greedy,idle --data "$VORLITH_RUN_DIR/data.cfl" "$@"
}
traced="$(sim --trace)"
plain="$(sim)"
[ "$(echo "$traced" | grep -v -e '^land ' -e '^break ')" = "$plain" ] ||
    { echo "the trace changed the table:"; echo "$traced"; exit 1; }
echo "$plain" | grep -q -e '^land ' -e '^break ' && { echo "a trace without --trace"; exit 1; }
echo "$traced" | awk '
    /^(land|break) / {
        seat = $3
        if ($2 < last) { print "time ran backwards: " $0; bad = 1 }
        last = $2
        if ($5 < 0 || $5 > 84 || $7 > $5) { print "rows out of bounds: " $0; bad = 1 }
        if ($1 == "land" && $9 != landed[seat] + 1) { print "a landing without its line: " $0; bad = 1 }
        landed[seat] = $9; broken[seat] = $11; lines++
        next
    }
    $1 ~ /^[0-9]+$/ {
        if ($3 + 0 < last) { print "a trace line after the game ended: " $0; bad = 1 }
        if (landed["P1"] != $5 || broken["P1"] + 0 != $6 || landed["P2"] != $7 || broken["P2"] + 0 != $8) {
            print "game " $1 " traced P1 " landed["P1"] "/" broken["P1"] " P2 " landed["P2"] "/" broken["P2"] ": " $0
            bad = 1
        }
        delete landed; delete broken; last = 0
    }
    END { if (lines < 40) { print "too few trace lines: " lines; bad = 1 } exit bad }'
echo ok
