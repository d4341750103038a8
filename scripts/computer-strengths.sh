#!/bin/sh
# The computer players' strengths measured: two-player games between the strengths (and against the
# old band bot) played headless by vorlith-sim through the game's own computer players and rules,
# two pairings at a time. Prints one row a pairing: how often the first seat won, the draws, the
# median game length, and the dearest frame of each seat's thinking; then FAIL rows for any figure
# out of its bounds (the stronger wins at least 70 %, normal against normal lasts 2 to 8 minutes
# in the median, a hard computer thinks under 2 ms a frame), and exits 1 on any.
# Usage: scripts/computer-strengths.sh RUN_DIR [GAMES]
set -eu
run="${1:?usage: computer-strengths.sh RUN_DIR [GAMES]}"
games="${2:-200}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
pairings="hard,normal normal,easy normal,band normal,normal"
play() {
    "$run/vorlith-sim" --games "$games" --seed 1000 --max-minutes 20 --blind \
        --strengths "$1" --data "$run/data.cfl" >"$work/$1.txt"
}
# Two pairings side by side: one per core.
play hard,normal &
play normal,easy &
wait
play normal,band &
play normal,normal &
wait
status=0
printf '%-15s %6s %9s %6s %10s %10s %10s\n' pairing games "P1 wins" draws "median s" "P1 think" "P2 think"
for pairing in $pairings; do
    summary="$(grep '^summary:' "$work/$pairing.txt")"
    p1="$(echo "$summary" | sed -n 's/.* wins[^;]* P1 \([0-9]*\).*/\1/p')"
    p1="${p1:-0}"
    draws="$(echo "$summary" | sed -n 's/.*draws \([0-9]*\);.*/\1/p')"
    median="$(echo "$summary" | sed -n 's/.* median \([0-9.]*\) .*/\1/p')"
    think1="$(echo "$summary" | sed -n 's/.*largest think P1 \([0-9]*\) us.*/\1/p')"
    think2="$(echo "$summary" | sed -n 's/.*largest think P1 [0-9]* us P2 \([0-9]*\) us.*/\1/p')"
    percent=$((100 * p1 / games))
    printf '%-15s %6d %8d%% %6d %10s %8s us %8s us\n' "$pairing" "$games" "$percent" "$draws" \
        "$median" "$think1" "$think2"
    case "$pairing" in
        normal,normal)
            if ! awk -v m="$median" 'BEGIN { exit !(m >= 120 && m <= 480) }'; then
                echo "FAIL normal against normal: median game $median s, not 2 to 8 minutes"
                status=1
            fi
            ;;
        *)
            if [ "$percent" -lt 70 ]; then
                echo "FAIL $pairing: the first seat won $percent %, under 70 %"
                status=1
            fi
            ;;
    esac
    if [ "${pairing%%,*}" = hard ] && [ "$think1" -ge 2000 ]; then
        echo "FAIL hard computer thought $think1 us in one frame, 2 ms or more"
        status=1
    fi
done
exit $status
