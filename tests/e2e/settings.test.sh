# The Settings screen in a real window: from the main menu, player 2 set to a computer, "window" and
# a quieter music chosen, "Back"; the settings file holds them; a second start opens a window
# instead of taking the whole display and its Settings screen shows what was saved; closing the
# window on the Settings screen saves too and ends the game with status 1.
. "$(dirname "$0")/e2e_lib.sh"

SETTINGS="$XDG_CONFIG_HOME/vorlith/settings.conf"

start_display
gather_entries
H=$(font_height)
LOGO="$ENTRIES/logo.png"
LINES="400x$((11 * H))+20+20"
line() { echo "400x${H}+20+$((20 + ($1 - 1) * H))"; }

# full_screen: true when the game's window covers the display without the window manager's say
# (the classic library's full-screen window is override-redirect; its window in window mode is
# not). SDL 1.2 on SDL 2 leaves full screen to a window manager, and on this display without one
# both are the same plain window: the display test tells them apart there.
COMPAT=no
[ "${VORLITH_SDL:-classic}" = compat ] && COMPAT=yes
full_screen() {
    local id
    for id in $(xwininfo -root -children | awk '$1 ~ /^0x[0-9a-f]+$/ { print $1 }'); do
        xwininfo -id "$id" >"$WORK/window" 2>/dev/null || continue
        grep -q 'Override Redirect State: yes' "$WORK/window" &&
            grep -q 'Map State: IsViewable' "$WORK/window" && return 0
    done
    return 1
}

# open_settings NAME: from the main menu with "New game" highlighted, to the Settings screen; the
# main menu with "Settings" highlighted is kept as NAME_main_menu.
open_settings() {
    press "$1_main_menu" Down
    press "$1" Return
    same_region "$LAST_SHOT" 300x600+500+0 "$LOGO" || fail "$1: right side is not the backdrop"
    changed "$LAST_SHOT" "$LINES" "$LOGO" || fail "$1: no lines drawn"
}

[ ! -e "$SETTINGS" ] || fail "a settings file before the first start"
start_game "$VORLITH_RUN_DIR" -skiplogo
wait_for_main_menu 01_main_menu
[ "$COMPAT" = yes ] || full_screen || fail "the first start, with no settings file, is not full screen"
note "first start: full screen"

open_settings 02_settings
press 03_player2_line Down
press 04_player2_computer Right
changed "$LAST_SHOT" "$(line 2)" "$(at 03_player2_line)" || fail "Right on Player 2 changed nothing"
same_region "$LAST_SHOT" "$(line 1)" "$(at 03_player2_line)" || fail "Player 1 changed"
press 05_display_line Down Down Down Down
press 06_window Right
changed "$LAST_SHOT" "$(line 6)" "$(at 05_display_line)" || fail "Right on Display changed nothing"
press 07_music_line Down Down Down
press 08_music_9 Left
changed "$LAST_SHOT" "$(line 9)" "$(at 07_music_line)" || fail "Left on Music volume changed nothing"
press 09_back_line Down Down Down
CHOSEN=$LAST_SHOT
[ ! -e "$SETTINGS" ] || fail "the settings file was written before the screen was left"
# A short press: a Return still held when the main menu's key delay runs out would choose
# "Settings" again, as it would "New game" after the set-up menu's "Back".
press 10_main_menu_again Return
same_region "$LAST_SHOT" 800x600+0+0 "$(at 02_settings_main_menu)" || fail "Back did not return"
[ -f "$SETTINGS" ] || fail "no settings file after Back"
cp "$SETTINGS" "$WORK/saved.conf"
# A held key may act twice on a busy machine: which computer strength and which lower volume came
# of the presses is left open here; the second start shows that the file holds what was shown.
for want in "player1 = person" "player2 = computer [a-z]*" "player3 = person" "player4 = person" \
    "player1_keys = left, right" "player4_keys = \[4\], \[6\]" "display = window" \
    "scaling = sharp" "frame_rate = display" "music_volume = [0-9]" "effects_volume = 10"; do
    grep -qx "$want" "$SETTINGS" || fail "settings file lacks '$want': $(cat "$SETTINGS")"
done
[ "$(find "$XDG_CONFIG_HOME" -type f | wc -l)" = 1 ] || fail "files beside the settings file"
note "settings saved"
close_window
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "closing the main menu: status $GAME_STATUS"

# The second start reads the file: a window, and the Settings screen as it was left (lines 2 to 7,
# which are not highlighted either time). The window shows the picture at the display's top-left
# corner, as full screen does.
start_game "$VORLITH_RUN_DIR" -skiplogo
wait_for_main_menu 11_second_start
[ "$COMPAT" = yes ] || ! full_screen || fail "the second start is full screen"
# The classic library's picture is a child of the window it names; SDL 2's is the window itself.
{ xwininfo -id "$WIN" -tree && xwininfo -id "$WIN"; } >"$WORK/tree"
grep -q '800x600' "$WORK/tree" || fail "no 800x600 window: $(cat "$WORK/tree")"
note "second start: a window"
open_settings 12_settings_again
UNMARKED="400x$((9 * H))+20+$((20 + H))"
same_region "$LAST_SHOT" "$UNMARKED" "$CHOSEN" || fail "the Settings screen does not show the saved settings"
cmp -s "$SETTINGS" "$WORK/saved.conf" || fail "reading the settings changed the file"

# Closing the window on the Settings screen keeps what was chosen and ends with status 1.
press 13_player1_computer Left
changed "$LAST_SHOT" "$(line 1)" "$(at 12_settings_again)" || fail "Left on Player 1 changed nothing"
close_window
wait_game 20
[ "$GAME_STATUS" = 1 ] || fail "closing the Settings screen: status $GAME_STATUS (want 1)"
grep -qx "player1 = computer [a-z]*" "$SETTINGS" || fail "closing did not save: $(cat "$SETTINGS")"
grep -v '^player1 ' "$SETTINGS" >"$WORK/rest.conf"
grep -v '^player1 ' "$WORK/saved.conf" | cmp -s - "$WORK/rest.conf" ||
    fail "closing changed other settings: $(cat "$SETTINGS")"
! grep -q . "$WORK/game.log" || fail "the game wrote: $(cat "$WORK/game.log")"
note "closing the window saved the settings"
echo "ok"
