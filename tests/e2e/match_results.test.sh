# A two-game match played through both end screens to the results screen, on the test archive
# whose games end within seconds.
. "$(dirname "$0")/e2e_lib.sh"

start_display
gather_entries
H=$(font_height)

make_tall_block_run

WINNER="$ENTRIES/winner.png"
LOSER="$ENTRIES/loser.png"
is_less 1000 "$(opaque_pixels "$WINNER")" || fail "winner.png has too little opaque area to check"
is_less 1000 "$(opaque_pixels "$LOSER")" || fail "loser.png has too little opaque area to check"
# The lower half has no field: it keeps the backdrop, but for the prompt at the screen's centre.
LOWER="800x$((300 - H))+0+$((300 + H))"

start_game "$RUN" -skiplogo
wait_for_main_menu 01_main_menu
MENU=$(at 01_main_menu)

# Two players, two games, judged by score.
press 02_setup Return Down Down Right Down Right Down
# Player 1 moves its first block aside, so only player 2's next block collides: player 2 wins.
# Left is already down when the match starts (on "Start game" it does nothing).
key_down Left
long_press Return
sleep 1.2
key_up Left
wait_for_picture 03_end_game1 20 400 0 "$WINNER" || fail "game 1: no winner picture for player 2"
shows_picture "$LAST_SHOT" 0 0 "$LOSER" || fail "game 1: no loser picture for player 1"
same_region "$LAST_SHOT" "$LOWER" "$ENTRIES/logo.png" || fail "game 1: lower half not the backdrop"
note "game 1: player 2 won"

# Nobody steers: both fields win in the same frame and the later player is shown as the winner.
press 04_game2 space
wait_for_picture 05_end_game2 20 400 0 "$WINNER" || fail "game 2: no winner picture for player 2"
END2=$LAST_SHOT
shows_picture "$END2" 0 0 "$LOSER" || fail "game 2: no loser picture for player 1"
note "game 2: player 2 shown as winner"

# Results by score: player 1 kept its landed block in game 1 (710 points), player 2 scored nothing.
press 06_results space
RESULTS=$LAST_SHOT
press 07_main_menu space
same_region "$LAST_SHOT" 800x600+0+0 "$MENU" || fail "not back in the main menu"
close_window
wait_game 5
[ "$GAME_STATUS" = 0 ] || fail "closing the main menu gave status $GAME_STATUS"
note "back in the main menu; closed with status 0"

# The results screen is the last end screen with a picture blended over each quadrant and two
# lines of text: what differs from that model is the text, and nothing else.
results_quadrant() {
    local x=$1 picture=$2 name=$3
    "$CONVERT" "${END2}[400x300+$x+0]" +repage "$picture" -compose over -composite "$WORK/model.png"
    "$CONVERT" "${RESULTS}[400x300+$x+0]" +repage "$WORK/model.png" -compose difference -composite \
        -colorspace gray -threshold 12% "$ARTIFACTS/$name.png"
    local text_rows=$((2 + 2 * H)) rest
    rest=$("$CONVERT" "$ARTIFACTS/$name.png[400x$((300 - H - text_rows))+0+$text_rows]" \
        -format '%[fx:mean*w*h]' info:)
    is_less "$rest" 50 || fail "results: quadrant at $x does not show $(basename "$picture")"
    TOTAL_WIDTH=$("$CONVERT" "$ARTIFACTS/$name.png[400x$H+0+2]" -format '%@' info: | cut -dx -f1)
    WINS_WIDTH=$("$CONVERT" "$ARTIFACTS/$name.png[400x$H+0+$((2 + H))]" -format '%@' info: |
        cut -dx -f1)
}
results_quadrant 0 "$WINNER" 08_results_text_player1
TOTAL1=$TOTAL_WIDTH WINS1=$WINS_WIDTH
results_quadrant 400 "$LOSER" 09_results_text_player2
TOTAL2=$TOTAL_WIDTH WINS2=$WINS_WIDTH
note "results text widths: total $TOTAL1 / $TOTAL2, wins $WINS1 / $WINS2"
for width in "$TOTAL2" "$WINS1" "$WINS2"; do
    [ "$width" -gt 30 ] || fail "results texts missing"
done
[ "$TOTAL1" -gt "$TOTAL2" ] || fail "player 1's total should have more digits than player 2's"
same_region "$RESULTS" "$LOWER" "$ENTRIES/logo.png" || fail "results: lower half not the backdrop"
note "results shown"
