# The menus and a one-game match in a real window: main menu, set-up menu with every setting
# changed, two fields steered for a few seconds, Escape back to the main menu, then "Quit".
. "$(dirname "$0")/e2e_lib.sh"

start_display
gather_entries
H=$(font_height)
LOGO="$ENTRIES/logo.png"

start_game "$VORLITH_RUN_DIR" -skiplogo
sleep 1
MENU=$(shot 01_main_menu)
# The backdrop shows where no item, title or version text is drawn.
same_region "$MENU" 200x120+0+470 "$LOGO" || fail "main menu backdrop missing"
note "main menu shown"

# The darker oval follows the highlight: "New game" brightens, "Settings" darkens.
NEW_GAME_BAND="200x$((H / 2))+300+175"
SETTINGS_BAND="200x$((H / 2))+300+250"
tap Down
DOWN=$(shot 02_main_menu_settings)
is_less "$(mean_of "$MENU" 300 175 200 $((H / 2)))" "$(mean_of "$DOWN" 300 175 200 $((H / 2)))" ||
    fail "highlight did not leave New game"
is_less "$(mean_of "$DOWN" 300 250 200 $((H / 2)))" "$(mean_of "$MENU" 300 250 200 $((H / 2)))" ||
    fail "highlight did not reach Settings"
# Return on "Settings" does nothing.
tap Return
same_region "$(shot 03_settings_return)" 800x600+0+0 "$DOWN" || fail "Settings did something"
tap Up
same_region "$(shot 04_main_menu_again)" "$NEW_GAME_BAND" "$MENU" || fail "Up did not come back"
same_region "$ARTIFACTS/04_main_menu_again.png" "$SETTINGS_BAND" "$MENU" || fail "Up did not come back"

# The set-up menu: six lines at the left over the bare backdrop.
tap Return
SETUP=$(shot 05_setup_menu)
same_region "$SETUP" 400x600+400+0 "$LOGO" || fail "set-up menu: right half is not the backdrop"
changed "$SETUP" "300x$((6 * H))+20+20" "$LOGO" || fail "set-up menu: no lines drawn"
LINE1="300x${H}+20+20"
LINE2="300x${H}+20+$((20 + H))"
LINE3="300x${H}+20+$((20 + 2 * H))"
REST="300x$((4 * H))+20+$((20 + 2 * H))"

tap Right
THREE=$(shot 06_players_3)
changed "$THREE" "$LINE1" "$SETUP" || fail "Right on Players changed nothing"
same_region "$THREE" "$REST" "$SETUP" || fail "Right on Players changed other lines"
tap Left
same_region "$(shot 07_players_2)" "$LINE1" "$SETUP" || fail "Left on Players did not go back to 2"

tap Down
THEME=$(shot 08_theme_line)
changed "$THEME" "$LINE1" "$SETUP" || fail "marker did not leave line 1"
changed "$THEME" "$LINE2" "$SETUP" || fail "marker did not reach line 2"
tap Right
INDIA=$(shot 09_theme_india)
changed "$INDIA" "$LINE2" "$THEME" || fail "Right on Theme changed nothing"
tap Left Left
changed "$(shot 10_theme_war)" "$LINE2" "$THEME" || fail "Left on random did not wrap"
tap Right
same_region "$(shot 11_theme_random)" "$LINE2" "$THEME" || fail "Right on war theme did not wrap"

tap Down
GAMES=$(shot 12_games_line)
tap Right
changed "$(shot 13_games_2)" "$LINE3" "$GAMES" || fail "Right on Games changed nothing"
tap Left
same_region "$(shot 14_games_1)" "$LINE3" "$GAMES" || fail "Left on Games did not go back"

tap Down
WINBY=$(shot 15_winby_line)
LINE4="300x${H}+20+$((20 + 3 * H))"
tap Right
changed "$(shot 16_winby_score)" "$LINE4" "$WINBY" || fail "Right on Win by changed nothing"
tap Down
note "set-up menu answered every key"

# A two-player game of one game: the top quadrants play, the lower half keeps the backdrop.
tap Return
sleep 0.5
game_running || fail "game ended at the start of the match"
hold Left 3 d
PLAY=$(shot 17_playing)
same_region "$PLAY" 800x300+0+300 "$LOGO" || fail "lower half is not the backdrop during play"
changed "$PLAY" 400x300+0+0 "$LOGO" || fail "player 1's field not drawn"
changed "$PLAY" 400x300+400+0 "$LOGO" || fail "player 2's field not drawn"
changed "$PLAY" 400x300+0+0 "$PLAY" 400x300+400+0 || fail "the two fields look the same"
hold Right 1.5 a
changed "$(shot 18_playing_later)" 400x300+0+0 "$PLAY" || fail "player 1's field froze"
note "two fields played"

# Escape ends the game without a winner and the match returns to the main menu.
tap Escape
sleep 0.5
same_region "$(shot 19_back_in_main_menu)" 800x600+0+0 "$MENU" || fail "not back in the main menu"
note "back in the main menu"

tap Down Down Down Return
wait_game 5
[ "$GAME_STATUS" = 0 ] || fail "Quit ended with status $GAME_STATUS"
note "Quit: status 0"
