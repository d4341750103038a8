#!/bin/bash
# Friends behind home routers meet with a code, on an internet of network namespaces inside this
# machine (no packet leaves it): a "public" namespace holds the lobby server, each home a machine or
# two behind a router of its own that masquerades the home's addresses. Behind routers that keep
# the source port the machines connect directly ("path: direct"); a router that maps every
# destination to a new random port leaves only the server's relay ("path: relayed"); four machines,
# two of them in one home. Every machine of a match prints the same winners, scores and
# fingerprints and keeps the same replay. The server killed in a relayed match: both machines leave
# it within 6 s; in a direct match: it plays on. A flood of junk, registrations and code guesses
# from one address: the server stays within its bounds and an honest pair still meets.
set -u
. "$VORLITH_SOURCE_DIR/tests/net/net_peers_lib.sh"
. "$VORLITH_SOURCE_DIR/tests/support/home_router_rules.sh"
sim="$VORLITH_RUN_DIR/vorlith-sim"
server="$VORLITH_RUN_DIR/vorlith-server"
flood="$VORLITH_BINARY_DIR/tests/server/lobby_flood"
data="$VORLITH_RUN_DIR/data.cfl"
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

if ! command -v nft >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq nftables \
        >/dev/null 2>&1
fi
command -v nft >/dev/null || { echo "SKIP: nftables cannot be installed"; exit 77; }

# Namespaces of this run only.
ns="vl$$"
made=()
teardown() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
    for name in "${made[@]}"; do ip netns delete "$name" 2>/dev/null; done
    rm -rf "$work"
}
trap teardown EXIT
new_ns() {
    ip netns add "$1" || return 1
    made+=("$1")
    ip -n "$1" link set lo up
}
if ! new_ns "$ns-pub" 2>/dev/null; then
    echo "SKIP: network namespaces cannot be made here"
    exit 77
fi
ip -n "$ns-pub" link add br0 type bridge
ip -n "$ns-pub" addr add 203.0.113.1/24 dev br0
ip -n "$ns-pub" link set br0 up

# router K MODE: home K's router on 203.0.113.(10+K), the home's lan 10.K.0.0/24; MODE is
# "masquerade" or "masquerade random,fully-random". Inbound datagrams that answer nothing sent out
# are dropped, as a home router's firewall does.
router() {
    local k="$1" mode="$2" r="$ns-r$1"
    new_ns "$r"
    ip -n "$r" link add wan type veth peer name wan$k netns "$ns-pub"
    ip -n "$ns-pub" link set wan$k master br0 up
    ip -n "$r" addr add 203.0.113.$((10 + k))/24 dev wan
    ip -n "$r" link set wan up
    ip -n "$r" link add lan type bridge
    ip -n "$r" addr add 10.$k.0.1/24 dev lan
    ip -n "$r" link set lan up
    home_router_rules "$r" "$mode"
}

# machine NAME K J: a machine of home K at 10.K.0.(J+1).
machine() {
    local name="$ns-$1" k="$2" j="$3"
    new_ns "$name"
    ip -n "$name" link add eth0 type veth peer name m$j netns "$ns-r$k"
    ip -n "$ns-r$k" link set m$j master lan up
    ip -n "$name" addr add 10.$k.0.$((j + 1))/24 dev eth0
    ip -n "$name" link set eth0 up
    ip -n "$name" route add default via 10.$k.0.1
}

router 1 masquerade
router 2 masquerade
router 3 "masquerade random,fully-random"
router 4 masquerade
machine h1a 1 1
machine h1b 1 2
machine h2 2 1
machine h3 3 1
machine h4 4 1
lobby=203.0.113.1:24243

server_pid=
start_server() {
    ip netns exec "$ns-pub" "$server" --port 24243 --max-matches 64 >>"$work/server.out" 2>&1 &
    server_pid=$!
    pids+=($server_pid)
    await_line "$work/server.out" '^listening on port' >/dev/null || fail "the server did not start"
}

# peer NAME HOME ARGS...: vorlith-sim in a home's machine, in the background; sets peer_pid.
peer() {
    local name="$1" home="$2"
    shift 2
    XDG_CONFIG_HOME="$work/$name.config" XDG_DATA_HOME="$work/$name.data" \
        ip netns exec "$ns-$home" timeout -s KILL 120 "$sim" --data "$data" --strength hard \
        --wait 30 --lobby "$lobby" "$@" >"$work/$name.out" 2>"$work/$name.err" &
    peer_pid=$!
    pids+=($peer_pid)
}

# meet LABEL PACE HOST-HOME JOINER-HOME...: a match of three games by code, one seat a machine;
# the joiners' paths are checked by the caller. PACE "fast" plays as fast as the machines can,
# "paced" as a window does (the server's relay keeps to a match's rate), and shorter.
meet() {
    local label="$1" pace="$2" host_home="$3"
    shift 3
    local homes=("$@") paced=()
    [ "$pace" = paced ] && paced=(--real-time --max-ticks 800)
    peer "$label-0" "$host_home" --host-code --players $((${#homes[@]} + 1)) --games 3 --seed 5 \
        "${paced[@]}"
    local waits=("$peer_pid") names=("$label-0")
    local code
    code="$(await_line "$work/$label-0.out" '^code ' | sed 's/^code //')"
    [ -n "$code" ] || { fail "$label: no code: $(cat "$work/$label-0.out" "$work/$label-0.err")"; return; }
    local m=1
    for home in "${homes[@]}"; do
        local started=$(date +%s%N)
        peer "$label-$m" "$home" --join-code "$code" "${paced[@]}"
        waits+=("$peer_pid")
        names+=("$label-$m")
        # From the code given to the joined lobby, for the figures.
        for _ in $(seq 500); do
            grep -q '^joined as machine' "$work/$label-$m.out" 2>/dev/null && break
            sleep 0.02
        done
        echo "$label: machine $m from the code to the joined lobby in" \
            "$((($(date +%s%N) - started) / 1000000)) ms ($(sed -n 's/^path: //p' "$work/$label-$m.out"))"
        m=$((m + 1))
    done
    m=0
    for pid in "${waits[@]}"; do
        wait "$pid" || fail "$label: machine $m ended with status $?"
        m=$((m + 1))
    done
    same_games "$label" "${names[@]}"
    same_replays "$label" "${names[@]}"
}

# path LABEL MACHINE WANT: what the joiner and the host say of its path.
path() {
    grep -qx "path: $3" "$work/$1-$2.out" || fail "$1: machine $2 did not say path: $3"
    grep -q "^machine .* path: $3$" "$work/$1-0.out" || fail "$1: the host did not say path: $3"
}

start_server
meet direct fast h1a h2
path direct 1 direct
meet relayed paced h1a h3
path relayed 1 relayed
meet four paced h1a h1b h2 h3
path four 1 direct
path four 2 direct
path four 3 relayed
grep -q ' relayed$' "$work/server.out" || fail "the server logged no relayed match"
grep -q ' direct$' "$work/server.out" || fail "the server logged no direct match"

# killed LABEL JOINER-HOME: the server killed once the match began; sets gone_ms, the longest time
# from the kill to a machine's end.
killed() {
    local label="$1"
    peer "$label-0" h1a --host-code --players 2 --games 1 --seed 5 --real-time --max-ticks 1500
    local host_pid=$peer_pid code
    code="$(await_line "$work/$label-0.out" '^code ' | sed 's/^code //')"
    peer "$label-1" "$2" --join-code "$code" --real-time --max-ticks 1500
    local join_pid=$peer_pid
    await_line "$work/$label-1.out" '^match:' >/dev/null || fail "$label: the match did not begin"
    sleep 1
    kill -9 "$server_pid"
    local killed_at=$(date +%s%N)
    wait "$host_pid"
    local host_end=$(date +%s%N)
    wait "$join_pid"
    local join_end=$(date +%s%N)
    gone_ms=$(( (host_end > join_end ? host_end : join_end) / 1000000 - killed_at / 1000000 ))
    start_server
}
killed relayed-kill h3
[ "$gone_ms" -le 6000 ] || fail "relayed, server killed: the machines took $gone_ms ms to leave"
grep -q 'Player [12] left' "$work/relayed-kill-1.out" || fail "relayed, server killed: the joiner did not say why"
grep -q 'Player [12] left' "$work/relayed-kill-0.out" || fail "relayed, server killed: the host did not say why"
echo "relayed, server killed: both machines left the match within $gone_ms ms"
killed direct-kill h2
grep -q '^match over$' "$work/direct-kill-0.out" || fail "direct, server killed: the host's match did not play on"
grep -q '^match over$' "$work/direct-kill-1.out" || fail "direct, server killed: the joiner's match did not play on"
echo "direct, server killed: the match played on to its end"

# The flood, from the home of the honest joiner's neighbour.
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$server_pid/status"; }
before=$(rss)
ip netns exec "$ns-h4" "$flood" --server "$lobby" --seconds 8 >"$work/flood.out" 2>&1 &
flood_pid=$!
pids+=($flood_pid)
sleep 2
meet flooded fast h1a h2
path flooded 1 direct
wait "$flood_pid"
after=$(rss)
kill -USR1 "$server_pid"
sleep 0.3
cat "$work/flood.out"
echo "server memory: $before KiB before the flood, $after KiB after"
tail -1 "$work/server.out"
grep -q 'Too many wrong codes' "$work/flood.out" || fail "the flood's code guesses were not limited"
grep -q 'This address holds too many codes' "$work/flood.out" || fail "the flood's codes were not capped"
[ $((after - before)) -le 16384 ] || fail "the server grew by $((after - before)) KiB in the flood"
kill -0 "$server_pid" 2>/dev/null || fail "the server did not outlive the flood"

[ "$failed" = 0 ] && echo "friends met by code through every kind of router"
exit "$failed"
