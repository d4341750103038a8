# Keeping a match at its edges: a one-game match on the test archive whose games end within
# seconds, closed on its end screen (which ends the program), is kept all the same; where no
# replay can be written, the game says so in one line and goes on as ever. A replay whose frames
# last a minute shows the picture so far while it waits, and Escape or closing the window leaves
# it at once.
. "$(dirname "$0")/e2e_lib.sh"

start_display
gather_entries
make_tall_block_run
WINNER="$ENTRIES/winner.png"
REPLAYS="$XDG_DATA_HOME/vorlith/replays"

# A match whose end screen is closed ends the program there, and is kept all the same.
start_game "$RUN" -skiplogo
wait_for_main_menu 20_main_menu
press 21_setup Return
select_line 21_start_line "$(at 21_setup)" 5
long_press Return
wait_for_picture 22_end_game 20 400 0 "$WINNER" || fail "no end of the one-game match"
close_window
wait_game 5
[ "$GAME_STATUS" = 0 ] || fail "closing the end screen gave status $GAME_STATUS"
KEPT=$(ls "$REPLAYS"/*.vorlith-replay 2>/dev/null)
[ -n "$KEPT" ] || fail "the match closed on its end screen was not kept"
replay_headless "$KEPT"
note "a match closed on its end screen was kept: $(cat "$WORK/sim.out")"

# The kept match's header, as a file of the first version (without the summary), with one game of
# two frames of a minute each, no winner and fingerprints of 0: it would take two minutes and then
# diverge.
LONG="$WORK/long.vorlith-replay"
python3 - "$KEPT" "$LONG" <<'PY'
import sys
kept = open(sys.argv[1], "rb").read()
players = kept[10]
# After the settings, the summary: the start, the machines, a kind and a machine a seat, then a
# game's length, winner and scores.
at = 27 + 10 + 2 * players
def skip_varint(at):
    while kept[at] >= 0x80:
        at += 1
    return at + 1
for _ in range(kept[26]):
    at = skip_varint(at) + 1
    for _ in range(players):
        at = skip_varint(at)
game = bytes([kept[at], 0xFF]) + bytes(players)  # its theme, no winner, scores of 0
game += bytes([2, 0, 2, 0x00, 0x01])  # 2 frames, no checkpoint; no key held for 2 frames
game += bytes([4, 0x81, 0xE0, 0xD4, 0x03])  # a run of 2 frames of 60000 ms
game += bytes(8 * players)
open(sys.argv[2], "wb").write(kept[:8] + bytes([1, 0]) + kept[10:26] + bytes([1]) + game)
PY
for leave in escape close; do
    start_game "$RUN" -replay "$LONG"
    sleep 1
    shot "25_long_frame_$leave"
    # The fields as the game starts, the backdrop in the quadrants without one, and the line under
    # them.
    same_region "$LAST_SHOT" 400x200+400+300 "$ENTRIES/logo.png" ||
        fail "a replay waiting for a long frame does not show the backdrop"
    changed "$LAST_SHOT" 800x600+0+0 "$ENTRIES/logo.png" ||
        fail "a replay waiting for a long frame does not show its fields and line"
    if [ "$leave" = escape ]; then tap Escape; else close_window; fi
    wait_game 5
    [ "$GAME_STATUS" = 0 ] || fail "leaving a long frame ($leave) gave status $GAME_STATUS"
    [ -s "$WORK/game.log" ] && fail "the replay left with $leave wrote something"
done
note "a replay waiting for a frame of a minute shows its start and is left at once"

# No replay folder can be made: its parent is a file.
export XDG_DATA_HOME="$WORK/not-a-folder"
: >"$XDG_DATA_HOME"
start_game "$RUN" -skiplogo
wait_for_main_menu 30_main_menu
press 31_setup Return
select_line 31_start_line "$(at 31_setup)" 5
long_press Return
wait_for_picture 32_end_game 20 400 0 "$WINNER" || fail "no end of the unkept match"
press 33_main_menu space
same_region "$LAST_SHOT" 800x600+0+0 "$(at 30_main_menu)" || fail "not back in the main menu"
close_window
wait_game 5
[ "$GAME_STATUS" = 0 ] || fail "the game without a replay folder ended with status $GAME_STATUS"
[ "$(grep -c . "$WORK/game.log")" = 1 ] &&
    grep -q '^vorlith: the replay of this match was not kept: ' "$WORK/game.log" ||
    fail "want one warning line: $(cat "$WORK/game.log")"
note "no replay folder: $(cat "$WORK/game.log")"
