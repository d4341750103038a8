# A network match between two game processes, each full screen on a display of its own: the first
# hosts through the main menu's "Network game" on a port typed in, the second joins it by typing
# the address of a relay that holds every datagram 150 ms each way (a round trip of 300 ms), the host sees the second player join and starts the game, and both play it with
# their keys held (each machine's own quadrant outlined) to the same end screen. A key on each
# leads both back to the network menu, and both machines kept the same replay, which
# vorlith-sim plays again. In a second match a key held on the joiner moves its own block while the
# relay stands stopped, and the host's copy of that field only once the relay goes on; then the
# joining machine is killed, and the host says that its player left.
# Two matches and two machines: more time than most real-window tests.
export E2E_TIME_LIMIT=${E2E_TIME_LIMIT:-200} E2E_GAME_LIMIT=${E2E_GAME_LIMIT:-190}
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/../support/same_match_replays.sh"

declare -a DISPLAYS PIDS WINS XVFBS
RELAY_PID=""
netplay_cleanup() {
    for pid in "${PIDS[@]}" "${XVFBS[@]}" $RELAY_PID; do kill "$pid" 2>/dev/null; done
    e2e_cleanup
}
trap netplay_cleanup EXIT
fail() {
    echo "FAIL: $*"
    for m in 1 2; do
        [ -f "$WORK/game$m.log" ] && echo "--- machine $m" && cat "$WORK/game$m.log"
    done
    exit 1
}

# on M: the machine whose display, window and screenshots the helpers use from now on.
on() {
    DISPLAY=${DISPLAYS[$1]}
    WIN=${WINS[$1]}
    GAME_PID=${PIDS[$1]}
    export DISPLAY
}

# start_machine M: a display and the game on it, with a replay folder of its own, at the main menu.
start_machine() {
    start_display
    DISPLAYS[$1]=$DISPLAY
    XVFBS[$1]=$XVFB_PID
    XVFB_PID=""
    mkdir -p "$WORK/data$1"
    (cd "$RUN" && SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$WORK/data$1" \
        exec timeout -k 2 "${E2E_GAME_LIMIT:-110}" ./vorlith -skiplogo) >"$WORK/game$1.log" 2>&1 &
    PIDS[$1]=$!
    WINS[$1]=$(timeout 15 xdotool search --sync --name '^Vorlith$' 2>/dev/null | head -1)
    [ -n "${WINS[$1]}" ] || fail "no window on machine $1"
    on "$1"
    wait_for_main_menu "0${1}0_main_menu"
}

# network_menu M: from the main menu to "Network game" and into it; the entry is kept as M10.
network_menu() {
    local menu h
    menu=$(at "0${1}0_main_menu")
    h=$(font_height)
    press "0${1}1_network_line" Down Down Down Down
    is_less "$(mean_of "$LAST_SHOT" 300 475 200 $((h / 2)))" "$(mean_of "$menu" 300 475 200 $((h / 2)))" ||
        fail "machine $1: the highlight is not on \"Network game\""
    long_press Return
    for _ in $(seq 25); do
        shot "${1}10_network_menu"
        changed "$LAST_SHOT" 800x600+0+0 "$menu" && return 0
        sleep 0.2
    done
    fail "machine $1: no network menu"
}

# type_text TEXT: what a player types on the selected line.
type_text() { timeout 10 xdotool type --delay 60 "$1" || fail "xdotool type $1"; }

# row Y: the geometry of menu row Y (from 0).
row() { echo "400x$(font_height)+0+$((20 + $1 * $(font_height)))"; }

# outlined SHOT X Y: the pixel at X,Y is the own quadrant's outline.
outlined() {
    [ "$("$CONVERT" "$1" -format "%[pixel:p{$2,$3}]" info:)" = "srgb(255,216,0)" ]
}

# end_screen_winner NAME: waits for the end screen and prints the player (1 or 2) whose quadrant
# shows the winner's picture, the other showing the loser's.
end_screen_winner() {
    local end=$((SECONDS + 40))
    while [ "$SECONDS" -le "$end" ]; do
        shot "$1"
        if shows_picture "$LAST_SHOT" 0 0 "$ENTRIES/winner.png" &&
            shows_picture "$LAST_SHOT" 400 0 "$ENTRIES/loser.png"; then
            echo 1 && return 0
        fi
        if shows_picture "$LAST_SHOT" 0 0 "$ENTRIES/loser.png" &&
            shows_picture "$LAST_SHOT" 400 0 "$ENTRIES/winner.png"; then
            echo 2 && return 0
        fi
        sleep 0.3
    done
    return 1
}

# await_second_player NAME LOBBY: waits until the host's lobby, shown as LOBBY before, names the
# machine of player 2 (row 3).
await_second_player() {
    for _ in $(seq 50); do
        shot "$1"
        changed "$LAST_SHOT" "$(row 3)" "$2" && return 0
        sleep 0.2
    done
    fail "the host's lobby did not show the second player ($1)"
}

# block_pixels SHOT X W: the pixels of the tall block's colour in the W pixels wide band at X of
# the fields' rows, below the score line.
block_pixels() {
    "$CONVERT" "${1}[${3}x270+${2}+25]" -alpha off -fuzz 3% -fill black +opaque 'rgb(192,64,32)' \
        -fill white -opaque 'rgb(192,64,32)' -format '%[fx:mean*w*h]' info:
}

# In player 2's quadrant, its view at the field's left edge: the block stands in the first column
# (within the own quadrant's outline), or has left it for one of the next.
block_at_left_wall() { is_less 100 "$(block_pixels "$1" 404 8)"; }
off_left_wall() { ! block_at_left_wall "$1" && is_less 100 "$(block_pixels "$1" 416 208)"; }

# at_left_wall NAME: screenshots until player 2's block stands at the left wall; the last is NAME.
at_left_wall() {
    local end=$((SECONDS + 15))
    while [ "$SECONDS" -le "$end" ]; do
        shot "$1"
        block_at_left_wall "$LAST_SHOT" && return 0
        sleep 0.1
    done
    return 1
}

gather_entries
# Blocks 40 rows tall: the third in a column ends the game, after some seconds of play.
make_tall_block_run 40
PORT=$(shuf -i 20000-60000 -n 1)
# The quadrants of players 1 and 2 within their outlines.
INNER1=394x294+3+3
INNER2=394x294+403+3

start_machine 1
network_menu 1
HOST_MENU=$(at 110_network_menu)
select_line 111_host_line "$HOST_MENU" 2
tap BackSpace BackSpace BackSpace BackSpace BackSpace
type_text "$PORT"
shot 112_port_typed
PORT_TYPED=$LAST_SHOT
long_press Return
for _ in $(seq 25); do
    shot 113_host_lobby
    changed "$LAST_SHOT" 800x600+0+0 "$PORT_TYPED" && break
    sleep 0.2
done
sleep 0.5
shot 113_host_lobby
HOST_LOBBY=$LAST_SHOT
changed "$HOST_LOBBY" 800x600+0+0 "$PORT_TYPED" || fail "the host's lobby did not open"
note "machine 1 hosts on port $PORT"

# The joiner reaches the host through the relay: its own field must never wait for it.
"$VORLITH_BINARY_DIR/tools/netrelay/netrelay" --listen 0 --target "$PORT" --delay 150 \
    --seconds 600 >"$WORK/relay.out" 2>&1 &
RELAY_PID=$!
RELAY_PORT=""
for _ in $(seq 50); do
    RELAY_PORT=$(sed -n 's/^listening on //p' "$WORK/relay.out")
    [ -n "$RELAY_PORT" ] && break
    sleep 0.1
done
[ -n "$RELAY_PORT" ] || fail "the relay did not start: $(cat "$WORK/relay.out")"

start_machine 2
network_menu 2
JOIN_MENU=$(at 210_network_menu)
select_line 211_join_line "$JOIN_MENU" 3
type_text "127.0.0.1:$RELAY_PORT"
shot 212_address_typed
ADDRESS_TYPED=$LAST_SHOT
long_press Return

# The host's lobby names the second player's machine once it joined.
on 1
await_second_player 114_joined "$HOST_LOBBY"
on 2
shot 213_join_lobby
JOIN_LOBBY=$LAST_SHOT
changed "$JOIN_LOBBY" 800x600+0+0 "$ADDRESS_TYPED" || fail "the joiner's lobby did not open"
note "machine 2 joined"

# The host starts the game from its set-up lines, which stand from row 7. Each player already holds
# a key of player 1's, the first set of keys of a machine, and keeps it down into the game.
on 1
select_line 115_start_line "$HOST_LOBBY" 5 7
key_down Left
on 2
key_down Right
on 1
long_press Return
# Every machine counts 3, 2, 1 before the game.
sleep 4.5
shot 116_playing
HOST_PLAY=$LAST_SHOT
on 2
shot 214_playing
JOIN_PLAY=$LAST_SHOT
key_up Right
on 1
key_up Left
changed "$HOST_PLAY" 400x300+0+0 "$HOST_LOBBY" || fail "the host shows no field"
changed "$JOIN_PLAY" 400x300+400+0 "$JOIN_LOBBY" || fail "the joiner shows no field"
outlined "$HOST_PLAY" 1 150 && ! outlined "$HOST_PLAY" 401 150 ||
    fail "the host's own quadrant (player 1) is not the one outlined"
outlined "$JOIN_PLAY" 401 150 && ! outlined "$JOIN_PLAY" 1 150 ||
    fail "the joiner's own quadrant (player 2) is not the one outlined"
# Within the outlines: left and right steered the two first blocks apart.
changed "$HOST_PLAY" "$INNER1" "$HOST_PLAY" "$INNER2" || fail "the held keys did not steer (host)"
changed "$JOIN_PLAY" "$INNER1" "$JOIN_PLAY" "$INNER2" || fail "the held keys did not steer (joiner)"
note "both machines play, each with its own quadrant outlined, steered by both"

# Escape asks before leaving, across the middle of the screen, while the fields go on; a second
# Escape takes the question back and the match goes on.
QUESTION="800x$(font_height)+0+$((300 - $(font_height) / 2))"
on 1
shot 117_before_question
BEFORE_QUESTION=$LAST_SHOT
tap Escape
sleep 0.5
shot 117_leave_question
ASKED=$LAST_SHOT
sleep 0.5
shot 117_still_asking
changed "$ASKED" "$QUESTION" "$BEFORE_QUESTION" || fail "Escape asked nothing"
same_region "$LAST_SHOT" "$QUESTION" "$ASKED" || fail "the question did not stay"
changed "$LAST_SHOT" 400x300+400+0 "$ASKED" || fail "the fields stopped under the question"
tap Escape
sleep 0.5
shot 117_question_taken_back
changed "$LAST_SHOT" "$QUESTION" "$ASKED" || fail "a second Escape did not take the question back"
game_running || fail "the host left on Escape"
note "Escape asks before leaving a network game, and a second Escape takes the question back"

on 1
HOST_WINNER=$(end_screen_winner 117_end_screen) || fail "no end screen on the host"
on 2
JOIN_WINNER=$(end_screen_winner 215_end_screen) || fail "no end screen on the joiner"
[ "$HOST_WINNER" = "$JOIN_WINNER" ] ||
    fail "the host says player $HOST_WINNER won, the joiner player $JOIN_WINNER"
# The end screen's pictures lie over the last tick's fields, the same on both machines.
for inner in "$INNER1" "$INNER2"; do
    same_region "$(at 117_end_screen)" "$inner" "$(at 215_end_screen)" ||
        fail "the two end screens differ within $inner"
done
note "both end screens: player $HOST_WINNER won"

# A key on each: the first says that it waits for the other, then both go back to their network
# menu as they left it.
on 1
tap space
sleep 0.5
shot 118_waiting
changed "$LAST_SHOT" "800x$((2 * $(font_height)))+0+300" "$(at 117_end_screen)" ||
    fail "the host's end screen does not say that it waits for the other player"
game_running || fail "the host ended before the other player pressed a key"
on 2
tap space
for m in 1 2; do
    on "$m"
    reference=$PORT_TYPED
    [ "$m" = 2 ] && reference=$ADDRESS_TYPED
    back=no
    for _ in $(seq 50); do
        shot "${m}20_back"
        if same_region "$LAST_SHOT" 800x600+0+0 "$reference"; then
            back=yes
            break
        fi
        sleep 0.2
    done
    [ "$back" = yes ] || fail "machine $m did not come back to its network menu"
done
note "both back in the network menu"

replays=()
for m in 1 2; do
    replay=$(ls "$WORK/data$m"/vorlith/replays/*.vorlith-replay 2>/dev/null | head -1)
    [ -n "$replay" ] || fail "machine $m kept no replay"
    replays+=("$replay")
done
same_match_replays "${replays[0]}" "${replays[1]}" || fail "the two machines kept different replays"
replay_headless "${replays[0]}"
note "both machines kept the same replay, and it plays again headless"

# A second match, and the joining machine is killed in its game: the host shows its network menu
# again, saying that player 2 left, within 6 s.
on 1
long_press Return
sleep 1
shot 130_second_lobby
SECOND_LOBBY=$LAST_SHOT
# The relay serves one client: a new one on the same port for the joiner's new connection.
kill "$RELAY_PID" 2>/dev/null
wait "$RELAY_PID" 2>/dev/null
"$VORLITH_BINARY_DIR/tools/netrelay/netrelay" --listen "$RELAY_PORT" --target "$PORT" --delay 150 \
    --seconds 600 >"$WORK/relay2.out" 2>&1 &
RELAY_PID=$!
for _ in $(seq 50); do
    grep -q '^listening on ' "$WORK/relay2.out" && break
    sleep 0.1
done
on 2
long_press Return
on 1
await_second_player 131_joined_again "$SECOND_LOBBY"
select_line 132_start_line "$SECOND_LOBBY" 5 7
# The host's first block goes to the wall, out of the way of the next ones: the game lasts longer.
key_down Left
long_press Return
sleep 1.5
shot 133_second_game
key_up Left
changed "$LAST_SHOT" 400x300+0+0 "$SECOND_LOBBY" || fail "the second game did not start"

# A key held on the joiner moves its own block while nothing crosses the network: with the relay
# stopped, the joiner's block steps off the field's left wall at once, while the host's copy of
# that field stands still where the last commands left it; it goes on once the relay does. The
# joiner's second block has some seconds of fall ahead of it here, and with the view at the
# field's left edge each column the block moves shows on screen.
on 2
key_down Left
at_left_wall 216_at_left_wall || fail "the joiner's block did not reach the left wall"
key_up Left
kill -STOP "$RELAY_PID"
stopped=no
for _ in $(seq 50); do
    case $(cut -d' ' -f3 "/proc/$RELAY_PID/stat" 2>/dev/null) in T | t) stopped=yes && break ;; esac
    sleep 0.02
done
[ "$stopped" = yes ] || fail "the relay did not stop"
stopped_at=$(date +%s%N)
on 2
key_down Right
on 1
shot 135_copy_stands
COPY_STANDS=$LAST_SHOT
# Within 3 s of the relay stopping, well before a machine whose commands stop counts as gone.
on 2
moved=no
shots=0
while [ "$shots" = 0 ] || [ $((($(date +%s%N) - stopped_at) / 1000000)) -le 3000 ]; do
    shots=$((shots + 1))
    shot 217_off_the_wall
    if off_left_wall "$LAST_SHOT"; then
        moved=yes
        break
    fi
done
on 1
shot 136_copy_still_stands
COPY_STILL=$LAST_SHOT
on 2
key_up Right
kill -CONT "$RELAY_PID"
note "the joiner's block moved by screenshot $shots, $((($(date +%s%N) - stopped_at) / 1000000)) ms into the relay's stop"
[ "$moved" = yes ] || fail "the joiner's own block did not move while the relay stood"
# The copy's upper rows: the line over a late field lies across its middle.
COPY_TOP=394x100+403+25
same_region "$COPY_STILL" "$COPY_TOP" "$COPY_STANDS" ||
    fail "the host's copy of the joiner's field moved without the joiner's commands"
on 1
copy_moved=no
for _ in $(seq 50); do
    shot 137_copy_goes_on
    if changed "$LAST_SHOT" "$COPY_TOP" "$COPY_STILL"; then
        copy_moved=yes
        break
    fi
    sleep 0.1
done
[ "$copy_moved" = yes ] || fail "the host's copy of the joiner's field did not go on"
note "a key held on the joiner moves its own block at once, the host's copy once the commands come"
# The game runs under timeout: the game itself is its child.
pkill -KILL -P "${PIDS[2]}" || fail "no game to kill on machine 2"
killed_at=$(date +%s%N)
back=no
for _ in $(seq 60); do
    # The screen changed before this screenshot was taken: its start bounds the time it took.
    shot_at=$(date +%s%N)
    shot 134_player_left
    if same_region "$LAST_SHOT" 800x$((20 + 4 * $(font_height)))+0+0 "$PORT_TYPED" &&
        changed "$LAST_SHOT" "$(row 7)" "$PORT_TYPED"; then
        back=yes
        break
    fi
    sleep 0.2
done
took_ms=$(((shot_at - killed_at) / 1000000))
[ "$back" = yes ] || fail "the host did not come back to its network menu after the joiner died"
[ "$took_ms" -le 6000 ] || fail "the host took $took_ms ms to see that player 2 left"
note "the joiner killed in a game: the host's network menu says so after $took_ms ms"

on 1
close_window
status=0
for _ in $(seq 50); do
    kill -0 "${PIDS[1]}" 2>/dev/null || break
    sleep 0.1
done
wait "${PIDS[1]}" || status=$?
[ "$status" = 1 ] || fail "closing the host's network menu ended with status $status"
! sanitizer_report "$WORK/game1.log" || fail "sanitizer report on the host"
note "closing the network menu ends the program with status 1, as the set-up menu"
