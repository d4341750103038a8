#!/bin/bash
# The matches kept in recorded-replays/ play again headless with every fingerprint as recorded: a
# change to the rules, the block draws or a game's start that alters one of these games fails here
# with the replay's name, the game and the frame where it first differs. They were played by this
# game with the block file beside them: two people at the keys in a window; a person and an easy, a
# normal and a hard computer over a series of three games; and a network match of three seats
# between two vorlith-sim machines.
set -u
here="$(cd "$(dirname "$0")/recorded-replays" && pwd)"
failed=0
count=0
for replay in "$here"/*.vorlith-replay; do
    name=$(basename "$replay" .vorlith-replay)
    count=$((count + 1))
    if ! out=$("$VORLITH_RUN_DIR/vorlith-sim" --replay "$replay" --blocks "$here/blocks.txt" \
        --data "$VORLITH_RUN_DIR/data.cfl" 2>&1); then
        echo "FAIL: $name: $out"
        failed=1
    fi
done
[ "$count" -gt 0 ] || { echo "FAIL: no replay in $here"; exit 1; }
[ "$failed" = 0 ] && echo "all $count recorded matches played again as recorded"
exit "$failed"
