# A computer seat in a real window: the settings file makes player 2 a hard computer, a two-player
# game starts from the menus, and nobody touches a key in it. Every block is the same weak 4 x 2
# brick that breaks under another, so both fields show the same picture until player 2's computer
# steers a block away from the first one; player 1's field, untouched, stacks at the centre.
. "$(dirname "$0")/e2e_lib.sh"

start_display
gather_entries
LOGO="$ENTRIES/logo.png"
QUADRANT1=400x300+0+0
QUADRANT2=400x300+400+0

# A run directory whose archive's one block is the weak brick.
printf '4 2 10 1 30\n1 1 1 1\n1 1 1 1\nbrick.png\n' >"$ENTRIES/blocks.txt"
"$CONVERT" -size 64x32 xc:'#3060c0' PNG24:"$ENTRIES/brick.png"
pack_run

mkdir -p "$XDG_CONFIG_HOME/vorlith"
printf 'version = 1\nplayer1 = person\nplayer2 = computer hard\nplayer3 = person\nplayer4 = person\n' \
    >"$XDG_CONFIG_HOME/vorlith/settings.conf"

start_game "$RUN" -players 2 -skiplogo
wait_for_main_menu 01_main_menu
press 02_setup_menu Return
select_line 03_start_line "$(at 02_setup_menu)" 5
long_press Return
shot 04_first_block
sleep 5
game_running || fail "the game ended within seconds"
shot 05_later
sleep 2
shot 06_later_still
FIRST=$(at 04_first_block)
LATER=$(at 05_later)
STILL=$(at 06_later_still)

changed "$FIRST" "$QUADRANT1" "$LOGO" || fail "player 1's field not drawn"
# The first block lands where it entered for both: the fields are alike until the computer steers.
same_region "$FIRST" "$QUADRANT1" "$FIRST" "$QUADRANT2" ||
    fail "the two fields differ before any block was steered (a late first picture?)"
changed "$LATER" "$QUADRANT1" "$LATER" "$QUADRANT2" ||
    fail "player 2's field looks like player 1's: its computer did not steer"
changed "$STILL" "$QUADRANT2" "$LATER" "$QUADRANT2" || fail "player 2's field froze"
note "player 2's computer steered while nobody pressed a key"
# Escape ends the game and leads back to the main menu, whose closed window ends the program.
tap Escape
sleep 1
game_running || fail "Escape ended the program"
close_window
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "closing the main menu: status $GAME_STATUS"
! grep -q . "$WORK/game.log" || fail "the game wrote: $(cat "$WORK/game.log")"
echo "ok"
