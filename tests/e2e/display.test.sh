# The picture on a display larger than it (1920 x 1200, with a window manager for full screen, which
# SDL 2 asks for it, and without one for the windows, which it would keep inside the display), on
# the SDL library the test runs on. The reference is the classic library's picture in a plain window: the main menu
# and the end screen of a two-player game whose fields fall alike. On SDL 1.2 on SDL 2: full screen
# covers the whole display with the picture centred, scaled twice and black bars beside it, and the
# display's mode unchanged; "window x2" is a 1600 x 1200 window; a window resized by hand scales the
# picture into its new size; each picture scaled back down is the reference pixel for pixel, a game's
# quadrants as the menu; "window" chosen on the Settings screen takes the window back to 800 x 600;
# nothing is printed. On the classic library: full screen shows the picture unscaled in the middle of
# the display without changing its mode, and "window x2" is a window of the picture's size.
. "$(dirname "$0")/e2e_lib.sh"

start_display 1920x1200
start_window_manager
gather_entries
# One block 70 rows tall: a game ends within seconds, with both fields alike.
make_tall_block_run
SETTINGS="$XDG_CONFIG_HOME/vorlith/settings.conf"
WINNER="$ENTRIES/winner.png"
LOGO="$ENTRIES/logo.png"
COMPAT=no
[ "${VORLITH_SDL:-classic}" = compat ] && COMPAT=yes

set_display() {
    mkdir -p "$(dirname "$SETTINGS")"
    echo "display = $1" >"$SETTINGS"
}

# start_classic ARGS...: the game on the classic library, whichever this test runs on.
start_classic() {
    local kept=${LD_LIBRARY_PATH:-}
    export LD_LIBRARY_PATH=
    start_game "$RUN" "$@"
    export LD_LIBRARY_PATH=$kept
}

# window_size: the game window's size, as WxH.
window_size() {
    xwininfo -id "$WIN" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }'
}

# picture NAME SOURCE: the game's picture, scaled back down to 800 x 600 by taking every n-th pixel,
# as NAME; SOURCE is "window" (the game window's own pixels) or a region of the display.
picture() {
    local name=$1 source=$2 raw="$WORK/raw.png"
    if [ "$source" = window ]; then
        timeout 10 import -window "$WIN" "$raw" || fail "screenshot of the window ($name)"
    else
        timeout 10 import -window root "$raw" || fail "screenshot ($name)"
        "$CONVERT" "$raw" -crop "$source" +repage "$raw"
    fi
    # Without the file's dates, so that two pictures alike are alike byte for byte.
    "$CONVERT" "$raw" -sample '800x600!' -define png:exclude-chunk=date,time "$(at "$name")"
    LAST_SHOT=$(at "$name")
}

# wait_for_menu NAME SOURCE: pictures until the main menu's backdrop shows and holds still.
wait_for_menu() {
    local end=$((SECONDS + 30)) previous="$WORK/previous.png"
    rm -f "$previous"
    while [ "$SECONDS" -le "$end" ]; do
        picture "$1" "$2"
        if same_region "$LAST_SHOT" 200x120+0+470 "$LOGO" && [ -f "$previous" ] &&
            cmp -s "$LAST_SHOT" "$previous"; then
            return 0
        fi
        cp "$LAST_SHOT" "$previous"
        sleep 0.2
    done
    fail "no main menu ($1)"
}

# play_to_end_screen NAME SOURCE: from the main menu, one game of two players that nobody steers,
# in the india theme; the end screen, where player 2 wins (both fields win in the same frame), as
# NAME.
play_to_end_screen() {
    press "$1_setup" Return
    tap Down Right Down Down Down
    long_press Return
    local end=$((SECONDS + 20))
    until picture "$1" "$2" && shows_picture "$LAST_SHOT" 400 0 "$WINNER"; do
        [ "$SECONDS" -lt "$end" ] || fail "no end screen ($1)"
        sleep 0.2
    done
    # The end screen is drawn once and stays.
    sleep 0.5
    picture "$1" "$2"
}

# same_picture A B WHAT: the two pictures agree everywhere.
same_picture() { same_region "$1" 800x600+0+0 "$2" || fail "$3"; }

quiet() { [ ! -s "$WORK/game.log" ] || fail "the game printed: $(cat "$WORK/game.log")"; }

close_game() {
    close_window
    wait_game 10
    [ "$GAME_STATUS" = 0 ] || fail "closing the main menu: status $GAME_STATUS"
}

xrandr --current >"$WORK/mode_before" || fail "xrandr"

# The reference: the classic library in a window of the picture's size.
set_display window
start_classic -skiplogo
wait_for_menu 01_reference_menu window
MENU=$LAST_SHOT
[ "$(window_size)" = 800x600 ] || fail "the classic window is $(window_size)"
play_to_end_screen 02_reference_end window
END=$LAST_SHOT
close_game
note "reference pictures taken"

# Full screen, the default.
rm -f "$SETTINGS"
start_game "$RUN" -skiplogo
if [ "$COMPAT" = yes ]; then
    end=$((SECONDS + 15))
    until [ "$(window_size)" = 1920x1200 ]; do
        [ "$SECONDS" -lt "$end" ] || fail "full screen is a window of $(window_size)"
        sleep 0.2
    done
    wait_for_menu 03_full_screen 1600x1200+160+0
    shot 03_full_screen_display
    for bar in 160x1200+0+0 160x1200+1760+0; do
        [ "$("$CONVERT" "$LAST_SHOT" -crop "$bar" +repage -format '%[fx:maxima]' info:)" = 0 ] ||
            fail "the bar at $bar is not black"
    done
else
    wait_for_menu 03_full_screen 800x600+560+300
fi
same_picture "$(at 03_full_screen)" "$MENU" "full screen: the picture is not the reference's"
xrandr --current | cmp -s - "$WORK/mode_before" || fail "full screen changed the display's mode"
quiet
close_game
xrandr --current | cmp -s - "$WORK/mode_before" || fail "the display's mode changed after the game"
note "full screen: the whole display, the picture centred, the mode unchanged"
kill "$WM_PID"
wait "$WM_PID" 2>/dev/null
WM_PID=""

# "window x2".
set_display "window x2"
start_game "$RUN" -skiplogo
if [ "$COMPAT" = yes ]; then
    wait_for_menu 04_window_x2 window
    [ "$(window_size)" = 1600x1200 ] || fail "window x2 is $(window_size)"
    same_picture "$LAST_SHOT" "$MENU" "window x2: the menu is not the reference's"
    play_to_end_screen 05_window_x2_end window
    same_picture "$LAST_SHOT" "$END" "window x2: the end screen is not the reference's"
    same_region "$LAST_SHOT" 400x300+0+0 "$END" || fail "window x2: player 1's quadrant differs"
    # Resized by hand, the window scales the picture into its new size.
    timeout 10 xdotool windowsize "$WIN" 1000 750 || fail "xdotool windowsize"
    end=$((SECONDS + 10))
    until [ "$(window_size)" = 1000x750 ]; do
        [ "$SECONDS" -lt "$end" ] || fail "the window did not take 1000 x 750"
        sleep 0.2
    done
    sleep 0.5
    timeout 10 import -window "$WIN" "$(at 06_resized)" || fail "screenshot of the window"
    error=$("$CONVERT" "$(at 06_resized)" -resize '800x600!' "$END" -compose difference \
        -composite -colorspace gray -format '%[fx:mean]' info:)
    is_less "$error" 0.03 || fail "the resized window does not show the picture scaled ($error)"
    note "window x2: 1600 x 1200, the picture and a game's quadrants pixel for pixel; resizable"
    # "window" chosen on the Settings screen brings the window back to the picture's size.
    press 07_main_menu space
    press 08_main_menu_settings Down
    press 09_settings Return
    press 10_display_line Down Down Down Down Down
    press 11_window Left
    tap Down Down Down Down Down Down
    press 12_back Return
    end=$((SECONDS + 10))
    until [ "$(window_size)" = 800x600 ]; do
        [ "$SECONDS" -lt "$end" ] || fail "\"window\" left the window at $(window_size)"
        sleep 0.2
    done
    wait_for_menu 13_window window
    grep -qx 'display = window' "$SETTINGS" || fail "settings file: $(cat "$SETTINGS")"
    note "the Settings screen's \"window\" took the window to 800 x 600"
else
    wait_for_menu 04_window_x2 window
    [ "$(window_size)" = 800x600 ] || fail "the classic library's window x2 is $(window_size)"
    same_picture "$LAST_SHOT" "$MENU" "window x2: the menu is not the reference's"
    note "window x2 on the classic library: the picture's size"
fi
quiet
close_game
echo "ok"
