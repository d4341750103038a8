# A gamepad in a real window: a fake joystick (a pseudo-terminal speaking the Linux joystick
# interface, opened by SDL through SDL_JOYSTICK_DEVICE) picks "New game", moves through the set-up
# menu, steers player 1's field, leaves the end screen only with a fresh button and quits; the game
# prints nothing.
. "$(dirname "$0")/e2e_lib.sh"

# SDL 2 takes joysticks only from the kernel's event devices; the fake pad is a pseudo-terminal
# speaking the older joystick interface, which only the classic library reads.
if [ "${VORLITH_SDL:-classic}" = compat ]; then
    echo "skipped: SDL 1.2 on SDL 2 reads no pseudo-terminal joystick"
    exit 77
fi
FAKEPAD="$VORLITH_BINARY_DIR/tests/e2e/fakepad"
[ -x "$FAKEPAD" ] || fail "no fakepad helper"
start_display
gather_entries
# Games of about five seconds: time to steer before the end screen.
make_tall_block_run 40
H=$(font_height)
LOGO="$ENTRIES/logo.png"
WINNER="$ENTRIES/winner.png"
LOSER="$ENTRIES/loser.png"

coproc PAD { exec "$FAKEPAD"; }
PAD_PID=$PAD_PID
trap 'kill "$PAD_PID" 2>/dev/null; e2e_cleanup' EXIT
read -r -t 10 PAD_PATH <&"${PAD[0]}" || fail "the fake gamepad did not start"
pad() { echo "$*" >&"${PAD[1]}"; }

# pad_press NAME KIND N VALUE: an axis pushed or a button pressed for 30 ms, again until the screen
# answers (up to five times); the last screenshot is kept as NAME.
pad_press() {
    local name=$1 before="$WORK/before.png" try
    shift
    [ -n "$LAST_SHOT" ] || shot "$name"
    cp "$LAST_SHOT" "$before"
    for try in 1 2 3 4 5 6; do
        [ "$try" = 6 ] && fail "the game did not answer the gamepad's $* ($name)"
        pad "$1 $2 $3 30"
        sleep 0.25
        shot "$name"
        cmp -s "$LAST_SHOT" "$before" || return 0
    done
}

export SDL_JOYSTICK_DEVICE=$PAD_PATH
start_game "$RUN" -skiplogo
wait_for_main_menu 00_main_menu

pad_press 01_setup_menu button 0 1
SETUP=$LAST_SHOT
same_region "$SETUP" 400x600+400+0 "$LOGO" || fail "the button did not open the set-up menu"
LINE1="300x${H}+20+20"
pad_press 02_players_3 axis 0 32767
changed "$LAST_SHOT" "$LINE1" "$SETUP" || fail "the stick's right did not change Players"
pad_press 03_players_2 axis 0 -32768
same_region "$LAST_SHOT" "$LINE1" "$SETUP" || fail "the stick's left did not go back to 2"
for line in 2 3 4 5; do
    pad_press "04_line_$line" axis 1 32767
done
note "set-up menu answered the gamepad"

# One game of two players. Nobody touches the keyboard and both fields fall alike, but player 1's
# gamepad holds its stick left from the start: player 1's block, and the view with it, moves left
# while player 2's stays in the middle. The second button goes down with the start of play (it
# does nothing in a game) and stays down when the end screen appears.
LINE5=$LAST_SHOT
pad "button 0 1"
sleep 0.3
pad "button 0 0"
pad "button 1 1"
pad "axis 0 -32768"
end=$((SECONDS + 10))
until shot 05_playing && changed "$LAST_SHOT" 400x300+0+0 "$LINE5" &&
    changed "$LAST_SHOT" 400x300+0+0 "$LAST_SHOT" 400x300+400+0; do
    [ "$SECONDS" -lt "$end" ] || fail "the gamepad's left did not move player 1's block"
done
pad "axis 0 0"
! shows_picture "$LAST_SHOT" 400 0 "$WINNER" || fail "the end screen came before a move was seen"
note "player 1's gamepad moved player 1's block"
wait_for_picture 07_end_screen 20 400 0 "$WINNER" || fail "no end screen"
END=$LAST_SHOT
still_shows 08_end_held 2 "$END" || fail "a button held from the game left the end screen"
pad "button 1 0"
still_shows 09_end_released 1 "$END" || fail "a button's release left the end screen"
pad_press 10_left_end_screen button 1 1
wait_for_main_menu 10_main_menu
note "a fresh button left the end screen"

for line in 2 3 4 5 6; do
    pad_press "11_item_$line" axis 1 32767
done
pad "button 0 1"
wait_game 10
[ "$GAME_STATUS" = 0 ] || fail "game ended with status $GAME_STATUS after Quit"
[ ! -s "$WORK/game.log" ] || fail "the game printed something"
note "Quit with the gamepad; nothing printed"
