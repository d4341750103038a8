# A two-game match played through both end screens to the results screen. It runs on a test
# archive whose only block is 70 rows tall, so that every game ends within seconds: a block that
# lands where it entered leaves no room for the next one.
. "$(dirname "$0")/e2e_lib.sh"

start_display
gather_entries
H=$(font_height)

# The game's own pictures, music and font with the tall block as the whole block file.
RUN="$WORK/run"
mkdir -p "$RUN"
for f in "$VORLITH_RUN_DIR"/*.s3m "$VORLITH_RUN_DIR"/*.it "$VORLITH_RUN_DIR"/*.ogg; do
    ln -s "$f" "$RUN/"
done
ln -s "$VORLITH_RUN_DIR/vorlith" "$RUN/vorlith"
{
    echo "1 70 1 1000 1000"
    for _ in $(seq 70); do echo 1; done
    echo "tall.png"
} >"$ENTRIES/blocks.txt"
"$CONVERT" -size 16x1120 xc:'#c04020' PNG24:"$ENTRIES/tall.png"
timeout 30 "$VORLITH_RUN_DIR/cfltool" pack "$RUN/data.cfl" "$ENTRIES"/* >/dev/null ||
    fail "cfltool pack"

WINNER="$ENTRIES/winner.png"
LOSER="$ENTRIES/loser.png"
# Regions of the quadrants that the end screen's prompt and the results' texts leave alone.
Q1=360x200+20+$((2 * H + 20))
Q2=360x200+420+$((2 * H + 20))
PIC=360x200+20+$((2 * H + 20))

start_game "$RUN" -skiplogo
sleep 1
MENU=$(shot 01_main_menu)

# Two players, two games, judged by score.
tap Return Down Down Right Down Right Down
shot 02_setup >/dev/null
tap Return
# Player 1 moves its first block aside, so only player 2's next block collides: player 2 wins.
hold Left 1.5
wait_for_region 03_end_game1 8 "$Q2" "$WINNER" "$PIC" || fail "game 1: no winner picture for player 2"
END1="$ARTIFACTS/03_end_game1.png"
same_region "$END1" "$Q1" "$LOSER" "$PIC" || fail "game 1: no loser picture for player 1"
same_region "$END1" 800x$((300 - H))+0+$((300 + H)) "$ENTRIES/logo.png" ||
    fail "game 1: the lower half is not the backdrop"
note "game 1: player 2 won"

# Nobody steers: both fields win in the same frame and the later player is shown as the winner.
tap space
sleep 1
changed "$(shot 04_game2)" "$Q2" "$WINNER" "$PIC" || fail "game 2 did not start"
wait_for_region 05_end_game2 8 "$Q2" "$WINNER" "$PIC" || fail "game 2: no winner picture for player 2"
same_region "$ARTIFACTS/05_end_game2.png" "$Q1" "$LOSER" "$PIC" || fail "game 2: no loser picture"
note "game 2: player 2 shown as winner"

# Results by score: player 1 kept its landed block in game 1 (710 points), player 2 scored nothing.
tap space
sleep 0.5
RESULTS=$(shot 06_results)
same_region "$RESULTS" "$Q1" "$WINNER" "$PIC" || fail "results: player 1 should lead by score"
same_region "$RESULTS" "$Q2" "$LOSER" "$PIC" || fail "results: player 2 should not lead"
# The texts: ink where the pictures have none, the total score line of player 1 wider than player 2's.
ink_width() {
    "$CONVERT" "$RESULTS" -crop "$1" +repage -alpha off \( "$2" -crop "$3" +repage -alpha off \) \
        -compose difference -composite -threshold 15% -format '%@' info: | cut -dx -f1
}
ROW1_LEFT="380x$H+0+2"
ROW1_RIGHT="380x$H+400+2"
ROW2_LEFT="380x$H+0+$((2 + H))"
ROW2_RIGHT="380x$H+400+$((2 + H))"
TEXT1=$(ink_width "$ROW1_LEFT" "$WINNER" "$ROW1_LEFT")
TEXT2=$(ink_width "$ROW1_RIGHT" "$LOSER" "$ROW1_LEFT")
WINS1=$(ink_width "$ROW2_LEFT" "$WINNER" "$ROW2_LEFT")
WINS2=$(ink_width "$ROW2_RIGHT" "$LOSER" "$ROW2_LEFT")
note "results ink widths: total $TEXT1 / $TEXT2, wins $WINS1 / $WINS2"
for width in "$TEXT2" "$WINS1" "$WINS2"; do
    [ "$width" -gt 20 ] || fail "results texts missing"
done
[ "$TEXT1" -gt "$TEXT2" ] || fail "player 1's total should have more digits than player 2's"
same_region "$RESULTS" 800x$((300 - H))+0+$((300 + H)) "$ENTRIES/logo.png" ||
    fail "results: the lower half is not the backdrop"
note "results shown"

tap space
sleep 0.5
same_region "$(shot 07_main_menu)" 800x600+0+0 "$MENU" || fail "not back in the main menu"
close_window
wait_game 5
[ "$GAME_STATUS" = 0 ] || fail "closing the main menu gave status $GAME_STATUS"
note "back in the main menu; closed with status 0"
