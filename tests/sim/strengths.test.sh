#!/bin/bash
# Choosing each seat's player: --strengths names two to four seats (and so the player count), a
# name that is no strength, a single seat or a count that disagrees with --players is refused with
# the usage; the summary names the seats and gives each computer's dearest frame of thinking (none
# for the baselines, which do not think); an unbreakable seat loses no block in whole games while
# greedy's loses some. Hard computers weigh the whole pile's loads on a copy of
# it before each landing: four of them on the small block set break no block in a minute's game.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
sim() {
    "$VORLITH_RUN_DIR/vorlith-sim" --games 1 --max-minutes 1 --blind \
        --data "$VORLITH_RUN_DIR/data.cfl" "$@"
}
out="$(sim --strengths hard,easy,band)"
echo "$out" | grep -q '^summary: .*; largest think P1 [0-9]* us P2 [0-9]* us P3 0 us; seats hard,easy,band$' ||
    { echo "unexpected summary: $out"; exit 1; }
echo "$out" | head -1 | grep -q 'P3 landed' || { echo "three seats expected: $out"; exit 1; }
out="$(sim --strengths idle,greedy,random)"
echo "$out" | grep -q '^summary: .*; largest think P1 0 us P2 0 us P3 0 us; seats idle,greedy,random$' ||
    { echo "unexpected summary: $out"; exit 1; }
for bad in "--strengths hard" "--strengths hard,strong" "--strengths hard,,easy" \
    "--players 3 --strengths hard,easy" "--strengths easy,easy,easy,easy,easy"; do
    status=0
    # shellcheck disable=SC2086
    sim $bad >/dev/null 2>"${TMPDIR:-/tmp}/strengths-usage.$$" || status=$?
    if [ "$status" != 2 ] || ! grep -q '^usage: vorlith-sim' "${TMPDIR:-/tmp}/strengths-usage.$$"; then
        echo "'$bad' gave status $status without the usage"
        rm -f "${TMPDIR:-/tmp}/strengths-usage.$$"
        exit 1
    fi
done
rm -f "${TMPDIR:-/tmp}/strengths-usage.$$"
out="$(sim --games 6 --max-minutes 3 --strengths unbreakable,greedy)"
broken="$(echo "$out" | awk '$1 ~ /^[0-9]+$/ { p1 += $6; p2 += $8 } END { print p1, p2 }')"
case "$broken" in
0\ 0 | *\ 0) echo "greedy lost no block, so nothing was shown: $out"; exit 1 ;;
0\ *) ;;
*) echo "an unbreakable seat lost blocks: $out"; exit 1 ;;
esac
row="$(sim --strengths hard,hard,hard,hard --blocks "$here/small-blocks.txt" --seed 7 | sed -n 2p)"
broken="$(echo "$row" | awk '{ print $6, $8, $10, $12 }')"
[ "$broken" = "0 0 0 0" ] || { echo "hard computers broke blocks: $row"; exit 1; }
echo ok
