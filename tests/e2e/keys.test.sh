# Keys chosen on the Settings screen in a real window: player 1 takes Q and E; player 2 is refused
# Q ("Q is player 1's left key") and takes keypad 7 and 9 with NumLock off; player 3 begins and
# leaves with Escape, keeping J and L. The settings file holds them by SDL's names. In a game of
# three players whose fields fall alike, the old keys steer nothing, and Q and keypad 7 (now with
# NumLock on) move players 1's and 2's blocks away from player 3's, which nobody steers.
. "$(dirname "$0")/e2e_lib.sh"

start_display
gather_entries
# Games of about five seconds: time to steer before the end screen.
make_tall_block_run 40
H=$(font_height)
SETTINGS="$XDG_CONFIG_HOME/vorlith/settings.conf"
line() { echo "400x${H}+20+$((20 + ($1 - 1) * H))"; }
# The line under the menu that says why a key was refused.
REFUSAL=$(line 14)

start_game "$RUN" -skiplogo
wait_for_main_menu 00_main_menu
press 01_main_menu_settings Down
press 02_settings Return

press 03_player1_left Return
changed "$LAST_SHOT" "$(line 1)" "$(at 02_settings)" || fail "Return on Player 1 asked for nothing"
press 04_player1_right q
press 05_player1_chosen e
changed "$LAST_SHOT" "$(line 1)" "$(at 02_settings)" || fail "player 1's line shows the old keys"
note "player 1 chose Q and E"

press 06_player2_line Down
press 07_player2_left Return
press 08_refused q
changed "$LAST_SHOT" "$REFUSAL" "$(at 07_player2_left)" || fail "Q for player 2 was not refused"
same_region "$LAST_SHOT" "$(line 2)" "$(at 07_player2_left)" || fail "Q was taken for player 2"
# Keypad Home and Page Up are keypad 7 and 9 with NumLock off.
press 09_player2_right KP_Home
same_region "$LAST_SHOT" "$REFUSAL" "$(at 02_settings)" || fail "the refusal stayed"
press 10_player2_chosen KP_Page_Up
note "player 2 was refused Q and chose keypad 7 and 9"

press 11_player3_line Down
press 12_player3_left Return
press 13_player3_escape Escape
same_region "$LAST_SHOT" "$(line 3)" "$(at 11_player3_line)" || fail "Escape did not keep J and L"
for k in 4 5 6 7 8 9 10 11 12; do
    press "14_back_line_$k" Down
done
press 15_main_menu Return
for want in "player1_keys = q, e" "player2_keys = \[7\], \[9\]" "player3_keys = j, l"; do
    grep -qx "$want" "$SETTINGS" || fail "settings file lacks '$want': $(cat "$SETTINGS")"
done
note "the settings file holds the chosen keys"

# Three players; every field's first block enters in the middle.
press 16_main_menu_new_game Up
press 17_setup Return
SETUP=$LAST_SHOT
press 18_players_3 Right
select_line 19_start_line "$SETUP" 5
long_press Return
Q1=400x300+0+0
Q2=400x300+400+0
Q3=400x300+0+300
# The old keys of players 1 and 2 and player 3's view as the reference: nobody moves.
key_down Left d
sleep 1
shot 20_old_keys
key_up Left d
same_region "$LAST_SHOT" "$Q1" "$LAST_SHOT" "$Q3" || fail "an old key moved player 1's block"
same_region "$LAST_SHOT" "$Q2" "$LAST_SHOT" "$Q3" || fail "an old key moved player 2's block"
# xdotool turns NumLock on for keypad 7.
key_down q KP_7
end=$((SECONDS + 5))
until shot 21_chosen_keys && changed "$LAST_SHOT" "$Q1" "$LAST_SHOT" "$Q3" &&
    changed "$LAST_SHOT" "$Q2" "$LAST_SHOT" "$Q3"; do
    [ "$SECONDS" -lt "$end" ] || {
        key_up q KP_7
        fail "Q and keypad 7 did not move both blocks"
    }
done
key_up q KP_7
note "the chosen keys steered players 1 and 2, the old ones nothing"

leave_to_main_menu 22_main_menu
close_window
wait_game 10
[ "$GAME_STATUS" = 0 ] || fail "closing the main menu: status $GAME_STATUS"
[ ! -s "$WORK/game.log" ] || fail "the game printed: $(cat "$WORK/game.log")"
echo "ok"
