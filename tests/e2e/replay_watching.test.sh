# Watching a kept match from the main menu: two network matches of four computers (two games each
# that end when their 40 s run out) are kept by a headless host, and "Replays" lists them. Return
# watches the newest: the line under the fields shows, Space pauses it (the picture holds still),
# Up three times sets x8 (the line changes, the fields do not), Right jumps 10 s forward twice and
# Left 10 s back (the very frame of the first jump again), Home goes to the game's start, Space
# lets it run at x8 and pauses it again, and Escape comes back to the list. Delete and Return then
# delete the watched replay, and Escape goes back to the main menu. Everything that is compared
# happens while the replay is paused, so that a loaded machine cannot make a game end in between.
. "$(dirname "$0")/e2e_lib.sh"

start_display
gather_entries
H=$(font_height)
LOGO="$ENTRIES/logo.png"
REPLAYS="$XDG_DATA_HOME/vorlith/replays"
SIM="$VORLITH_RUN_DIR/vorlith-sim"
DATA="$VORLITH_RUN_DIR/data.cfl"

# entry_band K: the rows of the list's entry K (from 0), four lines each under three lines above.
entry_band() { echo "760x$((3 * H))+20+$((20 + (3 + 4 * $1) * H))"; }
# The fields above the watching line, and the line's rows along the bottom.
FIELDS=800x480+0+0
LINE=800x$((3 * H))+0+$((600 - 3 * H))

# keep_network_match NAME SEED: a match of a host with three computers and a joiner with one, each
# game ended by its tick limit, played headless at full speed; the host keeps its replay in the
# test's data folder.
keep_network_match() {
    local port="" out="$WORK/$1-host.out"
    timeout -k 2 60 "$SIM" --data "$DATA" --host 0 --players 4 --seats 3 --games 2 \
        --max-ticks 4000 --seed "$2" >"$out" 2>&1 &
    local host=$!
    for _ in $(seq 200); do
        port=$(sed -n 's/^hosting on port //p' "$out")
        [ -n "$port" ] && break
        sleep 0.05
    done
    [ -n "$port" ] || fail "$1: no host"
    XDG_DATA_HOME="$WORK/joiner" timeout -k 2 60 "$SIM" --data "$DATA" --wait 20 \
        --join "127.0.0.1:$port" --max-ticks 4000 >"$WORK/$1-join.out" 2>&1 ||
        fail "$1: the joiner failed: $(cat "$WORK/$1-join.out")"
    wait "$host" || fail "$1: the host failed: $(cat "$out")"
}

# still NAME: whether the picture holds still for a second (two screenshots alike), kept as NAME.
still() {
    shot "$1"
    cp "$LAST_SHOT" "$WORK/still.png"
    sleep 1
    shot "$1"
    same_region "$LAST_SHOT" 800x600+0+0 "$WORK/still.png"
}

# pause NAME: Space until the replay holds still, a tap a busy machine missed repeated.
pause() {
    for _ in 1 2 3 4; do
        tap space
        for _ in 1 2 3; do
            still "$1" && return 0
        done
    done
    fail "Space did not pause the replay ($1)"
}

keep_network_match older 5
# The newer match starts in another second, and so gets a name of its own.
sleep 1
keep_network_match newer 7
[ "$(ls "$REPLAYS"/*.vorlith-replay | grep -c .)" = 2 ] || fail "want two replays: $(ls "$REPLAYS")"
NEWEST=$(ls "$REPLAYS"/*.vorlith-replay | sort | tail -1)
note "two network matches kept"

start_game "$VORLITH_RUN_DIR" -skiplogo
wait_for_main_menu 00_main_menu
MENU=$(at 00_main_menu)
press 01_replays_item Down Down
press 02_list Return
LIST=$LAST_SHOT
changed "$LIST" "$(entry_band 1)" "$LOGO" || fail "no second entry in the list"
same_region "$LIST" "$(entry_band 2)" "$LOGO" || fail "more than two entries listed"
note "two replays listed"

# Return watches the newest: its fields and the line under them.
press 10_watching Return
changed "$LAST_SHOT" "$LINE" "$LIST" || fail "no watching line"
pause 11_paused
PAUSED=$LAST_SHOT
changed "$PAUSED" "$LINE" "$LIST" || fail "the replay ended before it was paused"
note "paused"

press 20_x2 Up
press 21_x4 Up
press 22_x8 Up
changed "$LAST_SHOT" "$LINE" "$PAUSED" || fail "the line did not change with the speed"
same_region "$LAST_SHOT" "$FIELDS" "$PAUSED" || fail "a speed chosen while paused moved the fields"
note "x8 chosen while paused"

press 30_forward Right
FORWARD=$LAST_SHOT
changed "$FORWARD" "$FIELDS" "$PAUSED" || fail "Right did not move the fields"
press 31_forward_again Right
changed "$LAST_SHOT" "$FIELDS" "$FORWARD" || fail "the second Right did not move the fields"
press 32_back Left
same_region "$LAST_SHOT" 800x600+0+0 "$FORWARD" || fail "Left did not come back to the first jump"
press 33_start Home
START=$LAST_SHOT
changed "$START" "$FIELDS" "$FORWARD" || fail "Home did not move the fields"
still 34_still_at_start || fail "the replay went on after the jumps"
note "10 s forward twice, back once to the very frame of the first jump, and Home"

# At x8 the game's 40 s take 5 s: the replay is paused again well within them.
tap space
sleep 0.4
tap space
for _ in 1 2 3; do
    still 40_ran_at_x8 && break
done
changed "$LAST_SHOT" "$FIELDS" "$START" || fail "Space did not let the replay run"
note "ran at x8 and paused again"

press 50_back_in_list Escape
same_region "$LAST_SHOT" 800x600+0+0 "$LIST" || fail "Escape did not come back to the list"
note "Escape came back to the list"

press 60_asked Delete
press 61_deleted Return
[ ! -e "$NEWEST" ] || fail "the watched replay was not deleted"
[ "$(ls "$REPLAYS"/*.vorlith-replay | grep -c .)" = 1 ] || fail "want one replay left"
same_region "$LAST_SHOT" "$(entry_band 1)" "$LOGO" || fail "the deleted replay is still listed"
note "the watched replay deleted"

press 70_main_menu Escape
same_region "$LAST_SHOT" 800x600+0+0 "$(at 01_replays_item)" || fail "Escape did not go back to the main menu"
close_window
wait_game 5
[ "$GAME_STATUS" = 0 ] || fail "closing the main menu gave status $GAME_STATUS"
[ -s "$WORK/game.log" ] && fail "the game wrote something: $(cat "$WORK/game.log")"
note "back in the main menu; the game ended with status 0"
