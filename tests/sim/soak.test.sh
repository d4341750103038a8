#!/bin/bash
# A short soak: ten bot games in a row with the real block set end normally, and the process holds
# no more memory after the last game than after the first.
set -eu
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
"$VORLITH_RUN_DIR/vorlith-sim" --games 10 --seed 300 --max-minutes 1 \
    --data "$VORLITH_RUN_DIR/data.cfl" >"$out"
grep -q '^summary: 10 games' "$out"
read -r first last < <(sed -n 's/^rss: .*after game 1 \([0-9]*\) KiB, end \([0-9]*\) KiB$/\1 \2/p' "$out")
if [ $((last - first)) -gt 1024 ]; then
    echo "resident memory grew from $first KiB to $last KiB over ten games"
    exit 1
fi
