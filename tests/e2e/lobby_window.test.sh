#!/bin/bash
# Two game processes in two homes met by code, each in a real window on a display of its own: an
# internet of network namespaces (as the lobby server's routers test builds it) holds the server
# and two homes behind routers, the second of which maps every destination to a new port, so that
# only the server's relay joins them. The host's lobby shows its code, the second machine joins
# through the network menu's "Join a match with a code" by typing it (the server logs that it
# relays the pair), and one game played through the relay ends on the same end screen on both.
. "$(dirname "$0")/e2e_lib.sh"
. "$(dirname "$0")/../support/home_router_rules.sh"

command -v nft >/dev/null || { echo "SKIP: nftables is not installed"; exit 77; }
ns="vlw$$"
made=()
declare -a DISPLAYS PIDS WINS XVFBS
SERVER_PID=""
lobby_cleanup() {
    for pid in "${PIDS[@]}" "${XVFBS[@]}" $SERVER_PID; do kill "$pid" 2>/dev/null; done
    for name in "${made[@]}"; do ip netns delete "$name" 2>/dev/null; done
    e2e_cleanup
}
trap lobby_cleanup EXIT
fail() {
    echo "FAIL: $*"
    for m in 1 2; do
        [ -f "$WORK/game$m.log" ] && echo "--- machine $m" && cat "$WORK/game$m.log"
    done
    [ -f "$WORK/server.log" ] && echo "--- server" && cat "$WORK/server.log"
    exit 1
}
new_ns() {
    ip netns add "$1" || return 1
    made+=("$1")
    ip -n "$1" link set lo up
}
new_ns "$ns-pub" 2>/dev/null || { echo "SKIP: network namespaces cannot be made here"; exit 77; }
ip -n "$ns-pub" link add br0 type bridge
ip -n "$ns-pub" addr add 203.0.113.1/24 dev br0
ip -n "$ns-pub" link set br0 up
# home K MODE: machine K's home, 10.K.0.2 behind its router 203.0.113.(10+K).
home() {
    local k=$1 mode=$2 r="$ns-r$1" h="$ns-h$1"
    new_ns "$r"
    new_ns "$h"
    ip -n "$r" link add wan type veth peer name wan$k netns "$ns-pub"
    ip -n "$ns-pub" link set wan$k master br0 up
    ip -n "$r" addr add 203.0.113.$((10 + k))/24 dev wan
    ip -n "$r" link set wan up
    ip -n "$r" link add lan type veth peer name eth0 netns "$h"
    ip -n "$r" addr add 10.$k.0.1/24 dev lan
    ip -n "$r" link set lan up
    ip -n "$h" addr add 10.$k.0.2/24 dev eth0
    ip -n "$h" link set eth0 up
    ip -n "$h" route add default via 10.$k.0.1
    home_router_rules "$r" "$mode"
}
home 1 masquerade
home 2 "masquerade random,fully-random"
ip netns exec "$ns-pub" "$VORLITH_RUN_DIR/vorlith-server" --port 24243 >"$WORK/server.log" 2>&1 &
SERVER_PID=$!

on() {
    DISPLAY=${DISPLAYS[$1]}
    WIN=${WINS[$1]}
    GAME_PID=${PIDS[$1]}
    export DISPLAY
}
# start_machine M ARGS...: a display of its own and the game in home M's namespace, in a window.
start_machine() {
    local m=$1
    shift
    start_display
    DISPLAYS[$m]=$DISPLAY
    XVFBS[$m]=$XVFB_PID
    XVFB_PID=""
    mkdir -p "$WORK/data$m"
    (cd "$RUN" && SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$WORK/data$m" \
        exec ip netns exec "$ns-h$m" timeout -k 2 "${E2E_GAME_LIMIT:-110}" ./vorlith -skiplogo \
        -lobby 203.0.113.1 "$@") >"$WORK/game$m.log" 2>&1 &
    PIDS[$m]=$!
    WINS[$m]=$(timeout 15 xdotool search --sync --name '^Vorlith$' 2>/dev/null | head -1)
    [ -n "${WINS[$m]}" ] || fail "no window on machine $m"
    on "$m"
}
type_text() { timeout 10 xdotool type --delay 80 "$1" || fail "xdotool type $1"; }

gather_entries
# Blocks 40 rows tall: the third in a column ends the game, after some seconds of play.
make_tall_block_run 40

start_machine 1 -host-code
code=""
for _ in $(seq 50); do
    code=$(sed -n 's/^match \([A-Z0-9]\{6\}\) registered by .*/\1/p' "$WORK/server.log")
    [ -n "$code" ] && break
    sleep 0.2
done
[ -n "$code" ] || fail "the host registered no match"
sleep 1
shot 101_host_lobby
HOST_LOBBY=$LAST_SHOT
note "the host's lobby shows the code $code"

start_machine 2
wait_for_main_menu 200_main_menu
press 201_network_line Down Down Down Down
long_press Return
sleep 1
shot 202_network_menu
NETWORK_MENU=$LAST_SHOT
select_line 203_code_line "$NETWORK_MENU" 5
# Typed in small letters.
type_text "$(echo "$code" | tr 'A-Z' 'a-z')"
shot 204_code_typed
long_press Return
joined=no
for _ in $(seq 40); do
    grep -q "match $code machine 1 relayed" "$WORK/server.log" && joined=yes && break
    sleep 0.25
done
[ "$joined" = yes ] || fail "the joiner did not come through the server"
sleep 1.5
shot 205_joiner_lobby
on 1
shot 102_host_lobby_joined
changed "$LAST_SHOT" "$(echo "400x$(font_height)+0+$((20 + 3 * $(font_height)))")" "$HOST_LOBBY" ||
    fail "the host's lobby did not show the second player"
note "the second machine joined by code through the server"

# "Start game" is the set-up's fifth line, from row 7.
select_line 103_start_line "$HOST_LOBBY" 5 7
long_press Return
winners=()
for m in 1 2; do
    on "$m"
    end=$((SECONDS + 60))
    winner=""
    while [ "$SECONDS" -le "$end" ] && [ -z "$winner" ]; do
        shot "${m}10_end_screen"
        if shows_picture "$LAST_SHOT" 0 0 "$ENTRIES/winner.png" &&
            shows_picture "$LAST_SHOT" 400 0 "$ENTRIES/loser.png"; then
            winner=1
        elif shows_picture "$LAST_SHOT" 0 0 "$ENTRIES/loser.png" &&
            shows_picture "$LAST_SHOT" 400 0 "$ENTRIES/winner.png"; then
            winner=2
        fi
        [ -z "$winner" ] && sleep 0.3
    done
    [ -n "$winner" ] || fail "no end screen on machine $m"
    winners+=("$winner")
done
[ "${winners[0]}" = "${winners[1]}" ] ||
    fail "the host says player ${winners[0]} won, the joiner player ${winners[1]}"
note "both end screens through the relay: player ${winners[0]} won"
for m in 1 2; do
    ! sanitizer_report "$WORK/game$m.log" || fail "sanitizer report on machine $m"
done
exit 0
