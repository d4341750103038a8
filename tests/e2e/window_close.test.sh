# Closing the window on each screen: the main menu ends with status 0, the set-up menu, the list of
# replays and the credits with status 1, and the intro only ends itself: the program goes on to the
# main menu.
. "$(dirname "$0")/e2e_lib.sh"

start_display
gather_entries
LOGO="$ENTRIES/logo.png"
# Where the main menu shows nothing but its backdrop.
BARE=200x120+0+470

expect_status() {
    local want=$1 what=$2
    wait_game 5
    [ "$GAME_STATUS" = "$want" ] || fail "$what: status $GAME_STATUS, expected $want"
    note "$what: status $GAME_STATUS"
}

# Main menu.
start_game "$VORLITH_RUN_DIR" -skiplogo
wait_for_main_menu 01_main_menu
MENU=$(at 01_main_menu)
same_region "$MENU" "$BARE" "$LOGO" || fail "main menu not shown"
close_window
expect_status 0 "closed in the main menu"

# Set-up menu.
start_game "$VORLITH_RUN_DIR" -skiplogo
wait_for_main_menu 02_main_menu
press 02_setup_menu Return
same_region "$(at 02_setup_menu)" 400x600+400+0 "$LOGO" || fail "set-up menu not shown"
close_window
expect_status 1 "closed in the set-up menu"

# The list of replays: its lines over the whole backdrop, no title picture.
start_game "$VORLITH_RUN_DIR" -skiplogo
wait_for_main_menu 06_main_menu
press 06_replays_line Down Down
press 06_replays Return
same_region "$(at 06_replays)" 400x400+400+100 "$LOGO" || fail "the list of replays not shown"
close_window
expect_status 1 "closed in the list of replays"

# Credits: the backdrop dimmed to about half, the text rising from the bottom.
start_game "$VORLITH_RUN_DIR" -skiplogo
wait_for_main_menu 03_main_menu
press 03_credits_line Down Down Down
long_press Return
sleep 3
shot 03_credits
CREDITS=$(at 03_credits)
"$CONVERT" "$LOGO" -alpha off -evaluate multiply 0.5 "$WORK/dimmed.png"
# About 3 s at 50 pixels a second: the first lines have risen into the lower half, above them nothing.
same_region "$CREDITS" 800x300+0+0 "$WORK/dimmed.png" || fail "credits backdrop not dimmed"
changed "$CREDITS" 200x200+300+400 "$WORK/dimmed.png" || fail "no credits text rising"
close_window
expect_status 1 "closed in the credits"

# Intro: closing it leads to the main menu, which a second close ends with status 0.
start_game "$VORLITH_RUN_DIR"
sleep 1.5
shot 04_intro
INTRO=$(at 04_intro)
changed "$INTRO" "$BARE" "$LOGO" || fail "intro not fading in"
close_window
sleep 1.5
game_running || fail "closing the intro ended the program"
END=$((SECONDS + 10))
until shot 05_menu_after_intro && same_region "$LAST_SHOT" 800x600+0+0 "$MENU"; do
    [ "$SECONDS" -le "$END" ] || fail "no main menu after the intro"
    sleep 0.3
done
close_window
expect_status 0 "intro closed, then the main menu"
