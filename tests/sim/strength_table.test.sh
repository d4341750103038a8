#!/bin/bash
# The lower rows of the computers' strength table on 24 games a pairing, on seeds of their own
# (make bench plays the whole table, 200 games a pairing): easy beats the idle and the random
# baseline in at least 60 % of the games, and hard beats normal and normal beats easy in more than
# half.
set -eu
out="$(sh "$VORLITH_SOURCE_DIR/scripts/computer-strengths.sh" "$VORLITH_RUN_DIR" 24 7000 \
    "easy,idle easy,random hard,normal normal,easy" || true)"
status=0
while read -r pairing need; do
    percent="$(echo "$out" | awk -v p="$pairing" '$1 == p { sub("%", "", $3); print $3 }')"
    if [ -z "$percent" ]; then
        echo "no row for $pairing in:"
        echo "$out"
        exit 1
    fi
    if [ "$percent" -lt "$need" ]; then
        echo "$pairing: the first seat won $percent % of 24 games, under $need %"
        status=1
    fi
done <<'ROWS'
easy,idle 60
easy,random 60
hard,normal 51
normal,easy 51
ROWS
[ "$status" = 0 ] && echo ok
exit $status
