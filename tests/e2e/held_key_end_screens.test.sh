# A key held through the end of a game does not skip the end screen or the results screen: a game
# key held from the start of play, with SDL's repeats of it, leaves both screens up while it is
# held and after it is released; only a fresh press leaves them.
. "$(dirname "$0")/e2e_lib.sh"

start_display
gather_entries
make_tall_block_run
WINNER="$ENTRIES/winner.png"
LOSER="$ENTRIES/loser.png"
# The name plate in a quadrant's top-left corner, where the results screen prints the totals.
PLATE=230x40+0+0

# hold_to_leave KEY NAME REFERENCE: presses KEY and keeps it down until the top-left name plate
# no longer shows the reference screen; the last screenshot is kept as NAME.
hold_to_leave() {
    local key=$1 name=$2 reference=$3 end=$((SECONDS + 10))
    key_down "$key"
    until shot "$name" && changed "$LAST_SHOT" "$PLATE" "$reference"; do
        [ "$SECONDS" -lt "$end" ] || fail "a fresh $key did not leave the screen ($name)"
        sleep 0.1
    done
}

start_game "$RUN" -skiplogo
wait_for_main_menu 00_main_menu
# Two players, two games, judged by wins.
press 01_setup Return Down Down Right Down Down
long_press Return

# Player 2 holds A from the start of play until well after the win: its block moves aside, so
# player 1's second block has no room and player 1 wins.
key_down a
wait_for_picture 02_end_game1 20 0 0 "$WINNER" || fail "game 1: no winner picture for player 1"
END1=$LAST_SHOT
shows_picture "$END1" 400 0 "$LOSER" || fail "game 1: no loser picture for player 2"
note "game 1 won; A still held"
still_shows 03_end_game1_held 3 "$END1" || fail "the held key's repeats left the end screen"
key_up a
still_shows 04_end_game1_released 2 "$END1" || fail "the end screen left on a release"
note "end screen stayed while A was held and after its release"
# Space, held, is a fresh key: it leaves the end screen and is still held, repeating, through game
# 2 and when its end screen appears. Nobody steers: both fields win in the same frame and the later
# player is shown as the winner.
hold_to_leave space 05_game2 "$END1"
note "a fresh key left the end screen"
wait_for_picture 06_end_game2 20 400 0 "$WINNER" || fail "game 2: no winner picture for player 2"
END2=$LAST_SHOT
still_shows 07_end_game2_held 3 "$END2" || fail "a key held from the game before left the end screen"
key_up space
still_shows 08_end_game2_released 1 "$END2" || fail "the end screen left on a release"
note "second end screen stayed while Space was held and after its release"

# D, held, leaves the end screen and is still held, repeating, when the results screen appears.
hold_to_leave d 09_results "$END2"
sleep 0.3
shot 09_results
RESULTS=$LAST_SHOT
# By wins: player 1 won both games, player 2 the second.
shows_picture "$RESULTS" 0 0 "$WINNER" 60 || fail "results: no winner picture for player 1"
shows_picture "$RESULTS" 400 0 "$LOSER" 60 || fail "results: no loser picture for player 2"
note "results shown with D held"
still_shows 10_results_held 3 "$RESULTS" || fail "the held key's repeats left the results screen"
key_up d
still_shows 11_results_released 2 "$RESULTS" || fail "the results screen left on a release"
note "results stayed while D was held and after its release"

press 12_main_menu space
same_region "$LAST_SHOT" "$PLATE" "$RESULTS" && fail "a fresh key did not leave the results"
close_window
wait_game 5
[ "$GAME_STATUS" = 0 ] || fail "closing the main menu gave status $GAME_STATUS"
note "a fresh key left the results; closed with status 0"
