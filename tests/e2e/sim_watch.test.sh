# vorlith-sim --watch in a real window: bot games drawn by the game at real speed, ended with status
# 0 by closing the window or by Escape.
. "$(dirname "$0")/e2e_lib.sh"

start_display

# start_watch: the watch mode on the game's archive and music, waiting for its window.
start_watch() {
    (cd "$WORK" && SDL_AUDIODRIVER=dummy exec timeout -k 2 60 "$VORLITH_RUN_DIR/vorlith-sim" \
        --watch --data "$VORLITH_RUN_DIR/data.cfl" "$@") >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    WIN=$(timeout 15 xdotool search --sync --name '^Vorlith$' 2>/dev/null | head -1)
    [ -n "$WIN" ] || fail "no watch window"
}

start_watch --players 4
sleep 3
shot 01_watching
sleep 1.5
shot 02_watching_later
# Four fields with their terrain: far from blank, and the falling blocks move between the shots.
brightness=$(mean_of "$(at 01_watching)" 0 0 800 600)
is_less 0.05 "$brightness" || fail "the watch window is nearly blank (mean $brightness)"
colours=$("$CONVERT" "$(at 01_watching)" -format '%k' info:)
is_less 200 "$colours" || fail "the watch window shows only $colours colours"
changed "$(at 01_watching)" 800x600+0+0 "$(at 02_watching_later)" || fail "nothing moved in 1.5 s"
game_running || fail "the watch mode ended by itself"
close_window
wait_game 5
[ "$GAME_STATUS" = 0 ] || fail "closing the window: status $GAME_STATUS"
[ ! -s "$WORK/game.log" ] || fail "the watch mode printed: $(cat "$WORK/game.log")"
note "closed: status 0"

start_watch
sleep 1.5
tap Escape
wait_game 5
[ "$GAME_STATUS" = 0 ] || fail "Escape: status $GAME_STATUS"
note "Escape: status 0"
echo "sim watch: all checks passed"
