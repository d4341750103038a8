#!/bin/sh
# The computer players' strengths measured: two-player games between the strengths and against the
# simple players (idle, greedy, random and the old band bot), played headless by vorlith-sim
# through the game's own computer players and rules, two pairings at a time. Prints one row a
# pairing: how often the first seat won, the least it must win, what it won in the last round's
# measure on the same seeds, the draws, the median game length and the dearest frame of each seat's
# thinking; then FAIL rows for any figure out of its bounds (normal against normal lasts 2 to 8
# minutes in the median, a hard computer thinks under 2 ms a frame), and exits 1 on any. The rows
# of the unbreakable seat bound the table: greedy on a field whose blocks never break, which no
# player under the rules outbuilds, so what it wins is the most any computer could win against the
# same opponent; they have no least share and never fail.
# Usage: scripts/computer-strengths.sh RUN_DIR [GAMES [SEED [PAIRINGS]]]
# PAIRINGS (default: the whole table) is a list of "P1,P2" pairings of the table.
set -eu
run="${1:?usage: computer-strengths.sh RUN_DIR [GAMES [SEED [PAIRINGS]]]}"
games="${2:-200}"
seed="${3:-1000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# pairing, the first seat's least share of wins in %, and the last round's figure on the same 200
# seeds (its share of wins, or for normal against normal, which is bounded by its length instead,
# its median game).
lastHardThink="572 us"
table="hard,idle 95 78%
hard,greedy 95 46%
hard,random 95 100%
hard,band 95 100%
normal,idle 85 0%
normal,greedy 85 0%
normal,random 85 100%
easy,idle 60 0%
easy,random 60 100%
hard,normal 70 98%
normal,easy 70 95%
normal,band 70 100%
normal,normal - 149.6s
unbreakable,idle ceiling -
unbreakable,greedy ceiling -
unbreakable,hard ceiling -"
pairings="${4:-$(echo "$table" | cut -d' ' -f1)}"
play() {
    "$run/vorlith-sim" --games "$games" --seed "$seed" --max-minutes 20 --blind \
        --strengths "$1" --data "$run/data.cfl" >"$work/$1.txt"
}
# Two pairings side by side: one per core.
set -- $pairings
while [ $# -gt 0 ]; do
    play "$1" &
    if [ $# -gt 1 ]; then
        play "$2" &
        shift
    fi
    shift
    wait
done
status=0
printf '%-18s %6s %8s %5s %7s %6s %9s %10s %10s\n' pairing games "P1 wins" need "last" draws \
    "median s" "P1 think" "P2 think"
for pairing in $pairings; do
    row="$(echo "$table" | grep "^$pairing ")" || { echo "no such pairing: $pairing"; exit 2; }
    need="$(echo "$row" | cut -d' ' -f2)"
    last="$(echo "$row" | cut -d' ' -f3)"
    summary="$(grep '^summary:' "$work/$pairing.txt")"
    p1="$(echo "$summary" | sed -n 's/.* wins[^;]* P1 \([0-9]*\).*/\1/p')"
    p1="${p1:-0}"
    draws="$(echo "$summary" | sed -n 's/.*draws \([0-9]*\);.*/\1/p')"
    median="$(echo "$summary" | sed -n 's/.* median \([0-9.]*\) .*/\1/p')"
    think1="$(echo "$summary" | sed -n 's/.*largest think P1 \([0-9]*\) us.*/\1/p')"
    think2="$(echo "$summary" | sed -n 's/.*largest think P1 [0-9]* us P2 \([0-9]*\) us.*/\1/p')"
    percent=$((100 * p1 / games))
    case "$need" in
    - | ceiling) shown="$need" ;;
    *) shown="$need%" ;;
    esac
    printf '%-18s %6d %7d%% %5s %7s %6d %9s %7s us %7s us\n' "$pairing" "$games" "$percent" \
        "$shown" "$last" "$draws" "$median" "$think1" "$think2"
    if [ "$need" = ceiling ]; then
        :
    elif [ "$need" = - ]; then
        if ! awk -v m="$median" 'BEGIN { exit !(m >= 120 && m <= 480) }'; then
            echo "FAIL $pairing: median game $median s, not 2 to 8 minutes"
            status=1
        fi
    elif [ "$percent" -lt "$need" ]; then
        echo "FAIL $pairing: the first seat won $percent %, under $need %"
        status=1
    fi
    if { [ "${pairing%%,*}" = hard ] && [ "$think1" -ge 2000 ]; } ||
        { [ "${pairing##*,}" = hard ] && [ "$think2" -ge 2000 ]; }; then
        echo "FAIL $pairing: a hard computer thought 2 ms or more in one frame"
        status=1
    fi
done
echo "last round: a hard computer's dearest frame of thinking $lastHardThink"
exit $status
