# The replays a player finds from the main menu: two one-game matches against the hard computer on
# the test archive whose games end within seconds are kept, and a file that is no replay lies
# beside them. "Replays" lists the three, newest first; Return watches the newest to the end screen
# it was played to and comes back to the list; K marks it to keep; Delete asks, and Return deletes
# the file that cannot be read; Escape goes back to the main menu.
. "$(dirname "$0")/e2e_lib.sh"

start_display
gather_entries
make_tall_block_run
H=$(font_height)
LOGO="$ENTRIES/logo.png"
WINNER="$ENTRIES/winner.png"
REPLAYS="$XDG_DATA_HOME/vorlith/replays"

# entry_band K: the rows of the list's entry K (from 0), four lines each under three lines above.
entry_band() { echo "760x$((3 * H))+20+$((20 + (3 + 4 * $1) * H))"; }
# line_band N: the list's screen line N (from 0).
line_band() { echo "760x${H}+20+$((20 + $1 * H))"; }

mkdir -p "$XDG_CONFIG_HOME/vorlith"
printf 'version = 1\nplayer1 = person\nplayer2 = computer hard\nplayer3 = person\nplayer4 = person\n' \
    >"$XDG_CONFIG_HOME/vorlith/settings.conf"

# wait_for_end NAME: screenshots until either field shows the winner picture, kept as NAME.
wait_for_end() {
    local end=$((SECONDS + 30))
    while [ "$SECONDS" -le "$end" ]; do
        shot "$1"
        shows_picture "$LAST_SHOT" 0 0 "$WINNER" || shows_picture "$LAST_SHOT" 400 0 "$WINNER" &&
            return 0
        sleep 0.2
    done
    return 1
}

start_game "$RUN" -skiplogo
wait_for_main_menu 00_main_menu
MENU=$(at 00_main_menu)
for match in 1 2; do
    press "0${match}1_setup" Return
    select_line "0${match}2_start_line" "$(at "0${match}1_setup")" 5
    long_press Return
    wait_for_end "0${match}3_end" || fail "match $match did not end"
    # The end screen as it stands once its sounds and picture have settled.
    sleep 0.3
    shot "0${match}3_end"
    press "0${match}4_main_menu" space
    same_region "$LAST_SHOT" 800x600+0+0 "$MENU" || fail "match $match: not back in the main menu"
    # The next match starts in another second, and so gets a name of its own.
    sleep 1
done
[ "$(ls "$REPLAYS"/*.vorlith-replay | grep -c .)" = 2 ] || fail "want two replays: $(ls "$REPLAYS")"
NEWEST=$(ls "$REPLAYS"/*.vorlith-replay | sort | tail -1)
printf 'Vorlith replay, or so it says\n' >"$REPLAYS/0000-broken.vorlith-replay"
note "two matches kept, one broken file beside them"

# "Replays" is the third item, darker once highlighted.
press 10_replays_item Down Down
REPLAYS_ITEM=$LAST_SHOT
is_less "$(mean_of "$REPLAYS_ITEM" 300 325 200 $((H / 2)))" "$(mean_of "$MENU" 300 325 200 $((H / 2)))" ||
    fail "the highlight is not on \"Replays\""
press 11_list Return
LIST=$LAST_SHOT
changed "$LIST" 800x600+0+0 "$REPLAYS_ITEM" || fail "no list of replays"
for entry in 0 1 2; do
    changed "$LIST" "$(entry_band "$entry")" "$LOGO" || fail "entry $entry of the list is empty"
done
same_region "$LIST" "$(entry_band 3)" "$LOGO" || fail "more than three entries listed"
note "three replays listed"

# Return watches the newest replay to the end screen it was played to, and a key after it comes
# back to the list.
press 20_watching Return
wait_for_end 21_replay_end || fail "the replay did not come to its end"
sleep 0.3
shot 21_replay_end
same_region "$LAST_SHOT" 800x600+0+0 "$(at 023_end)" || fail "the replay ended otherwise than the match"
press 22_back_in_list space
same_region "$LAST_SHOT" 800x600+0+0 "$LIST" || fail "not back in the list as it was"
note "the newest replay watched to its end"

# K marks the newest to keep: its first line grows "kept", and the mark lies beside it.
press 30_kept k
changed "$LAST_SHOT" "$(line_band 3)" "$LIST" || fail "K did not mark the first entry"
same_region "$LAST_SHOT" "$(entry_band 1)" "$LIST" || fail "K changed another entry"
[ -e "$NEWEST.kept" ] || fail "no mark beside $NEWEST: $(ls -a "$REPLAYS")"
KEPT=$LAST_SHOT
note "the newest replay marked to keep"

# Delete on the broken file asks; Escape takes it back; Delete and Return delete it.
press 40_broken Down Down
press 41_asked Delete
ASKED=$LAST_SHOT
changed "$ASKED" "$(line_band 28)" "$KEPT" || fail "Delete did not ask"
press 42_not_deleted Escape
same_region "$LAST_SHOT" 800x600+0+0 "$(at 40_broken)" || fail "Escape did not take the question back"
press 43_asked_again Delete
press 44_deleted Return
DELETED=$LAST_SHOT
same_region "$DELETED" "$(entry_band 2)" "$LOGO" || fail "the deleted entry is still listed"
[ ! -e "$REPLAYS/0000-broken.vorlith-replay" ] || fail "the broken file was not deleted"
[ "$(ls "$REPLAYS"/*.vorlith-replay | grep -c .)" = 2 ] || fail "want the two replays left"
note "the file that could not be read was deleted"

# Escape goes back to the main menu, where "Replays" is still highlighted.
press 50_main_menu Escape
same_region "$LAST_SHOT" 800x600+0+0 "$REPLAYS_ITEM" || fail "Escape did not go back to the main menu"
close_window
wait_game 5
[ "$GAME_STATUS" = 0 ] || fail "closing the main menu gave status $GAME_STATUS"
[ -s "$WORK/game.log" ] && fail "the game wrote something: $(cat "$WORK/game.log")"
note "back in the main menu; the game ended with status 0"
