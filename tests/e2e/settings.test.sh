# The Settings screen in a real window: from the main menu, player 2 set to a computer, "window" and
# a quieter music chosen, "Back"; the settings file holds them; a second start opens a window
# instead of taking the whole display and its Settings screen shows what was saved, and leaving it
# again leaves the file as it was; closing the window on the Settings screen saves too and ends
# the game with status 1.
. "$(dirname "$0")/e2e_lib.sh"

SETTINGS="$XDG_CONFIG_HOME/vorlith/settings.conf"

start_display
gather_entries
H=$(font_height)
LOGO="$ENTRIES/logo.png"
LINES="400x$((8 * H))+20+20"
line() { echo "400x${H}+20+$((20 + ($1 - 1) * H))"; }

# full_screen: true when the game's window covers the display without the window manager's say
# (SDL's full-screen window is override-redirect; its window in window mode is not).
full_screen() {
    xwininfo -root -children | grep -o '0x[0-9a-f]*' | while read -r id; do
        xwininfo -id "$id" | grep -q 'Override Redirect State: yes' &&
            xwininfo -id "$id" | grep -q 'Map State: IsViewable' && echo yes
    done | grep -q yes
}

# open_settings NAME: from the main menu with "New game" highlighted, to the Settings screen.
open_settings() {
    press "$1_main_menu" Down
    press "$1" Return
    same_region "$LAST_SHOT" 300x600+500+0 "$LOGO" || fail "$1: right side is not the backdrop"
    changed "$LAST_SHOT" "$LINES" "$LOGO" || fail "$1: no lines drawn"
}

[ ! -e "$SETTINGS" ] || fail "a settings file before the first start"
start_game "$VORLITH_RUN_DIR" -skiplogo
wait_for_main_menu 01_main_menu
full_screen || fail "the first start, with no settings file, is not full screen"
note "first start: full screen"

open_settings 02_settings
FIRST=$LAST_SHOT
press 03_player2_line Down
press 04_player2_computer Right
changed "$LAST_SHOT" "$(line 2)" "$(at 03_player2_line)" || fail "Right on Player 2 changed nothing"
same_region "$LAST_SHOT" "$(line 1)" "$(at 03_player2_line)" || fail "Player 1 changed"
press 05_display_line Down Down Down
press 06_window Right
changed "$LAST_SHOT" "$(line 5)" "$(at 05_display_line)" || fail "Right on Display changed nothing"
press 07_music_line Down
press 08_music_9 Left
changed "$LAST_SHOT" "$(line 6)" "$(at 07_music_line)" || fail "Left on Music volume changed nothing"
press 09_back_line Down Down
CHOSEN=$LAST_SHOT
[ ! -e "$SETTINGS" ] || fail "the settings file was written before the screen was left"
long_press Return
wait_for_main_menu 10_main_menu_again
[ -f "$SETTINGS" ] || fail "no settings file after Back"
cp "$SETTINGS" "$WORK/saved.conf"
for want in "player1 = person" "player2 = computer easy" "player3 = person" "player4 = person" \
    "display = window" "music_volume = 9" "effects_volume = 10"; do
    grep -qx "$want" "$SETTINGS" || fail "settings file lacks '$want': $(cat "$SETTINGS")"
done
[ "$(find "$XDG_CONFIG_HOME" -type f | wc -l)" = 1 ] || fail "files beside the settings file"
note "settings saved"
# The highlight stayed on "Settings": Down Down is "Quit".
press 11_quit_line Down Down
long_press Return
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "Quit: status $GAME_STATUS"

# The second start reads the file: a window, and the Settings screen as it was left. The window
# mode places the picture at the display's top-left corner, as full screen does.
start_game "$VORLITH_RUN_DIR" -skiplogo
wait_for_main_menu 12_second_start
! full_screen || fail "the second start is full screen"
xwininfo -id "$WIN" -tree >"$WORK/tree"
grep -q '800x600' "$WORK/tree" || fail "no 800x600 window: $(cat "$WORK/tree")"
note "second start: a window"
open_settings 13_settings_again
press 14_back_line_again Down Down Down Down Down Down Down
same_region "$LAST_SHOT" 800x600+0+0 "$CHOSEN" || fail "the Settings screen does not show the saved settings"
long_press Return
wait_for_main_menu 15_main_menu_third
cmp -s "$SETTINGS" "$WORK/saved.conf" || fail "a visit without changes changed the file"

# Closing the window on the Settings screen keeps what was chosen and ends with status 1.
press 16_settings_for_close Return
press 17_effects_line Down Down Down Down Down Down
press 18_effects_9 Left
close_window
wait_game 20
[ "$GAME_STATUS" = 1 ] || fail "closing the Settings screen: status $GAME_STATUS (want 1)"
grep -qx "effects_volume = 9" "$SETTINGS" || fail "closing did not save: $(cat "$SETTINGS")"
grep -qx "player2 = computer easy" "$SETTINGS" || fail "closing lost a setting: $(cat "$SETTINGS")"
! grep -q . "$WORK/game.log" || fail "the game wrote: $(cat "$WORK/game.log")"
note "closing the window saved the settings"
echo "ok"
