# The menus and a match in a real window: main menu, set-up menu with every setting changed, two
# fields steered for a few seconds, Escape in the first of two games back to the main menu with no
# results screen, then "Quit".
. "$(dirname "$0")/e2e_lib.sh"

start_display
gather_entries
H=$(font_height)
LOGO="$ENTRIES/logo.png"

start_game "$VORLITH_RUN_DIR" -skiplogo
wait_for_main_menu 01_main_menu
MENU=$(at 01_main_menu)
# The backdrop shows where no item, title or version text is drawn.
same_region "$MENU" 200x120+0+470 "$LOGO" || fail "main menu backdrop missing"
note "main menu shown"

# The darker oval follows the highlight: "New game" brightens, "Settings" darkens.
NEW_GAME_BAND="200x$((H / 2))+300+175"
SETTINGS_BAND="200x$((H / 2))+300+250"
press 02_main_menu_settings Down
DOWN=$(at 02_main_menu_settings)
is_less "$(mean_of "$MENU" 300 175 200 $((H / 2)))" "$(mean_of "$DOWN" 300 175 200 $((H / 2)))" ||
    fail "highlight did not leave New game"
is_less "$(mean_of "$DOWN" 300 250 200 $((H / 2)))" "$(mean_of "$MENU" 300 250 200 $((H / 2)))" ||
    fail "highlight did not reach Settings"
press 04_main_menu_again Up
same_region "$(at 04_main_menu_again)" "$NEW_GAME_BAND" "$MENU" || fail "Up did not come back"
same_region "$(at 04_main_menu_again)" "$SETTINGS_BAND" "$MENU" || fail "Up did not come back"

# The set-up menu: six lines at the left over the bare backdrop.
press 05_setup_menu Return
SETUP=$(at 05_setup_menu)
same_region "$SETUP" 400x600+400+0 "$LOGO" || fail "set-up menu: right half is not the backdrop"
changed "$SETUP" "300x$((6 * H))+20+20" "$LOGO" || fail "set-up menu: no lines drawn"
LINE1="300x${H}+20+20"
LINE2="300x${H}+20+$((20 + H))"
LINE3="300x${H}+20+$((20 + 2 * H))"
LINE4="300x${H}+20+$((20 + 3 * H))"
REST="300x$((4 * H))+20+$((20 + 2 * H))"

press 06_players_3 Right
same_region "$(at 06_players_3)" "$REST" "$SETUP" || fail "Right on Players changed other lines"
press 07_players_2 Left
same_region "$(at 07_players_2)" "$LINE1" "$SETUP" || fail "Left on Players did not go back to 2"

press 08_theme_line Down
THEME=$(at 08_theme_line)
changed "$THEME" "$LINE1" "$SETUP" || fail "marker did not leave line 1"
changed "$THEME" "$LINE2" "$SETUP" || fail "marker did not reach line 2"
press 09_theme_war Left
changed "$(at 09_theme_war)" "$LINE2" "$THEME" || fail "Left on random changed nothing"
press 10_theme_random Right
same_region "$(at 10_theme_random)" "$LINE2" "$THEME" || fail "Right on war theme did not wrap"
press 11_theme_india Right

press 12_games_line Down
press 13_games_2 Right
press 14_games_1 Left
same_region "$(at 14_games_1)" "$LINE3" "$(at 12_games_line)" || fail "Left on Games did not go back"
press 14_games_2_again Right

press 15_winby_line Down
press 16_winby_score Right
changed "$(at 16_winby_score)" "$LINE4" "$(at 15_winby_line)" || fail "Right on Win by changed nothing"
press 17_start_line Down
note "set-up menu answered every key"

# A two-player match of two games. The game runs on while the test waits, so the pictures taken
# now are checked after the program has ended.
long_press Return
sleep 0.3
game_running || fail "game ended at the start of the match"
hold Left 2 d
shot 18_playing
PLAY=$(at 18_playing)
hold Right 1 a
shot 19_playing_later
LATER=$(at 19_playing_later)
# Escape ends the game without a winner and with it the match: back to the main menu, no results.
tap Escape
sleep 0.5
shot 20_back_in_main_menu
BACK=$(at 20_back_in_main_menu)
# Held Down stops on "Quit": the highlight does not wrap.
hold Down 0.9
shot 21_quit_line
long_press Return
wait_game 5
[ "$GAME_STATUS" = 0 ] || fail "Quit ended with status $GAME_STATUS"
note "Quit: status 0"

# The top quadrants play, the lower half keeps the backdrop.
same_region "$PLAY" 800x300+0+300 "$LOGO" || fail "lower half is not the backdrop during play"
changed "$PLAY" 400x300+0+0 "$LOGO" || fail "player 1's field not drawn"
changed "$PLAY" 400x300+400+0 "$LOGO" || fail "player 2's field not drawn"
changed "$PLAY" 400x300+0+0 "$PLAY" 400x300+400+0 || fail "the two fields look the same"
changed "$LATER" 400x300+0+0 "$PLAY" || fail "player 1's field froze"
changed "$LATER" 400x300+400+0 "$PLAY" || fail "player 2's field froze"
same_region "$LATER" 800x300+0+300 "$LOGO" || fail "lower half is not the backdrop later in the game"
note "two fields played"
same_region "$BACK" 800x600+0+0 "$MENU" || fail "Escape did not lead back to the main menu"
note "Escape led back to the main menu"
is_less "$(mean_of "$(at 21_quit_line)" 300 550 200 $((H / 2)))" "$(mean_of "$MENU" 300 550 200 $((H / 2)))" ||
    fail "held Down did not stop on Quit"
