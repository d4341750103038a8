# A match kept and watched again: a four-player match of two games on the test archive whose games
# end within seconds, played with keys held and tapped by several players at once, is written to
# the replay folder when it ends; the simulator replays it with every fingerprint matching, and
# `vorlith -replay` shows the same end screens and results, pixel for pixel, then ends with
# status 0.
. "$(dirname "$0")/e2e_lib.sh"

start_display
gather_entries
# Two kinds of tall block, told apart by colour and weight, so that the draws that pick them show
# on the screen and in the fingerprints.
: >"$ENTRIES/blocks.txt"
add_tall_block 70 1 tall.png '#c04020'
add_tall_block 70 2 tall2.png '#2040c0'
pack_run
WINNER="$ENTRIES/winner.png"
LOSER="$ENTRIES/loser.png"
REPLAYS="$XDG_DATA_HOME/vorlith/replays"

start_game "$RUN" -skiplogo -players 4
wait_for_main_menu 00_main_menu
MENU=$(at 00_main_menu)
# Four players, two games, judged by wins.
press 01_setup Return Down Down Right Down Down
# Players 2 and 3 hold their left keys from the start and player 4 taps right: their first blocks
# move aside, so only player 1's second block has no room and player 1 wins.
key_down a j
long_press Return
tap KP_Right KP_Right
sleep 1
key_up a j
wait_for_picture 02_end_game1 20 0 0 "$WINNER" || fail "game 1: no winner picture for player 1"
END1=$LAST_SHOT
shows_picture "$END1" 400 0 "$LOSER" || fail "game 1: no loser picture for player 2"
note "game 1: player 1 won"

# Players 3 and 4 hold a key together: player 2 is the last one whose block has no room.
press 03_game2 space
hold l 1.5 KP_Left
wait_for_picture 04_end_game2 20 400 0 "$WINNER" || fail "game 2: no winner picture for player 2"
END2=$LAST_SHOT
shows_picture "$END2" 0 0 "$LOSER" || fail "game 2: no loser picture for player 1"
note "game 2: player 2 won"

press 05_results space
RESULTS=$LAST_SHOT
press 06_main_menu space
same_region "$LAST_SHOT" 800x600+0+0 "$MENU" || fail "not back in the main menu"
close_window
wait_game 5
[ "$GAME_STATUS" = 0 ] || fail "closing the main menu gave status $GAME_STATUS"
[ -s "$WORK/game.log" ] && fail "the game wrote something"
KEPT=$(ls "$REPLAYS"/*.vorlith-replay 2>/dev/null)
[ "$(echo "$KEPT" | grep -c .)" = 1 ] || fail "want one replay in $REPLAYS, found: $KEPT"
case $(basename "$KEPT") in
[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]_[0-9][0-9]-[0-9][0-9]-[0-9][0-9].vorlith-replay) ;;
*) fail "replay named $(basename "$KEPT")" ;;
esac
cp "$KEPT" "$ARTIFACTS/"
note "replay kept: $(basename "$KEPT"), $(stat -c %s "$KEPT") bytes"

replay_headless "$KEPT"
grep -q '^game 1: winner player 1, ' "$WORK/sim.out" || fail "sim: $(cat "$WORK/sim.out")"
grep -q '^game 2: winner player 2, ' "$WORK/sim.out" || fail "sim: $(cat "$WORK/sim.out")"
note "vorlith-sim --replay: every fingerprint matched"

# pixel_equal A B: the two whole screens are the same, pixel for pixel.
pixel_equal() {
    local count
    count=$(compare -alpha off -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)
    [ "$count" = 0 ] || fail "$(basename "$2") differs from $(basename "$1") in $count pixels"
}

start_game "$RUN" -replay "$KEPT"
wait_for_picture 11_replay_end_game1 30 0 0 "$WINNER" || fail "replay: no end of game 1"
sleep 0.3
shot 11_replay_end_game1
pixel_equal "$END1" "$LAST_SHOT"
press 12_replay_game2 space
wait_for_picture 13_replay_end_game2 30 400 0 "$WINNER" || fail "replay: no end of game 2"
sleep 0.3
shot 13_replay_end_game2
pixel_equal "$END2" "$LAST_SHOT"
press 14_replay_results space
pixel_equal "$RESULTS" "$LAST_SHOT"
note "replay: both end screens and the results as played"
# The results take no key in their first half second (one meant for the game before): the tap
# comes after it however quickly the screenshots were compared.
sleep 0.6
tap space
wait_game 10
[ "$GAME_STATUS" = 0 ] || fail "the replay ended with status $GAME_STATUS"
[ -s "$WORK/game.log" ] && fail "the replay wrote something"
[ "$(ls "$REPLAYS" | grep -c .)" = 1 ] || fail "watching a replay kept another one"
note "the replay ended with status 0"
