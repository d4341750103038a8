#!/bin/bash
# The network matches measured: headless machines (vorlith-sim --host / --join, computers at their
# seats, ticks paced at 10 ms as a window plays them) on the loopback, through netrelay where a
# round trip or loss is wanted. Prints three tables: the bytes a second each machine of a two-,
# three- and four-machine match sends beside the floor; how far the other field stands behind
# one's own at 0, 60, 200 and 400 ms round trip; and the longest one's own field waited at 200 ms
# round trip with 5 % of the datagrams lost each way. One match at a time, since each machine
# paces itself by the clock. Exits 1 at the first machine that fails or does not play its match to
# its end.
# Usage: scripts/network-figures.sh RUN_DIR BINARY_DIR
set -u
run="${1:?usage: network-figures.sh RUN_DIR BINARY_DIR}"
binary="${2:?usage: network-figures.sh RUN_DIR BINARY_DIR}"
sim="$run/vorlith-sim"
relay="$binary/tools/netrelay/netrelay"
data="$run/data.cfl"
. "$(dirname "$0")/../tests/net/net_peers_lib.sh"
# Every machine keeps the match's replay: in folders of its own here, never the player's.
export XDG_CONFIG_HOME="$work/config" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# host NAME ARGS...: a paced host on any free port, in the background; sets host_port and adds
# its process to `machines`.
host() {
    local name="$1"
    shift
    XDG_DATA_HOME="$work/$name.data" timeout -s KILL 120 "$sim" --data "$data" --wait 20 \
        --real-time --host 0 "$@" >"$work/$name.out" 2>"$work/$name.err" &
    pids+=($!)
    machines+=("$name:$!")
    host_port="$(await_line "$work/$name.out" '^hosting on port ' | sed 's/hosting on port //')"
    if [ -z "$host_port" ]; then
        echo "FAIL $name did not host:"
        cat "$work/$name.out" "$work/$name.err"
        exit 1
    fi
}

# join NAME PORT ARGS...: a paced joiner in the background, returning once it is in (or gone).
join() {
    local name="$1" port="$2"
    shift 2
    XDG_DATA_HOME="$work/$name.data" timeout -s KILL 120 "$sim" --data "$data" --wait 20 \
        --real-time --join "127.0.0.1:$port" "$@" >"$work/$name.out" 2>"$work/$name.err" &
    pids+=($!)
    machines+=("$name:$!")
    await_line "$work/$name.out" '^joined as machine' >/dev/null ||
        await_line "$work/$name.err" 'vorlith-sim' >/dev/null
}

# relay_to PORT DELAY LOSS: a relay towards the port; sets relay_port and relay_pid. netrelay holds
# every datagram DELAY ms in each direction, so a round trip through it takes twice that.
relay_to() {
    "$relay" --listen 0 --target "$1" --seconds 120 --delay "$2" --loss "$3" --seed 7 \
        >"$work/relay.out" 2>&1 &
    relay_pid=$!
    pids+=("$relay_pid")
    relay_port="$(await_line "$work/relay.out" '^listening on ' | sed 's/listening on //')"
}

# Waits for every machine of `machines`; a failed one, or one that did not play the match to its
# end, is printed and ends the run with status 1.
finish() {
    local entry name status failed=0
    for entry in "${machines[@]}"; do
        name="${entry%%:*}"
        wait "${entry##*:}"
        status=$?
        if [ "$status" != 0 ] || ! grep -q '^match over$' "$work/$name.out"; then
            echo "FAIL $name ended with status $status without playing the match to its end:"
            cat "$work/$name.out" "$work/$name.err"
            failed=1
        fi
    done
    machines=()
    [ "$failed" = 0 ] || exit 1
}

# sent NAME FIELD: from the machine's "sent B bytes in T ms (R bytes/s); longest wait for a tick:
# W ms" line, B, T, R or W.
sent() {
    sed -n 's/^sent \([0-9]*\) bytes in \([0-9]*\) ms (\([0-9]*\) bytes\/s); longest wait for a tick: \([0-9]*\) ms$/\1 \2 \3 \4/p' \
        "$work/$1.out" | awk -v field="$2" '{ print $field }'
}

# datagrams NAME: how many datagrams the machine sent.
datagrams() { sed -n 's/^datagrams sent: \([0-9]*\)$/\1/p' "$work/$1.out"; }

# own_wait NAME: the longest the machine's own fields were held, in ms.
own_wait() { sed -n 's/^longest own-field wait: \([0-9]*\) ms$/\1/p' "$work/$1.out"; }

# behind NAME: "MEDIAN WORST", the others' fields' ticks behind the machine's own.
behind() {
    sed -n "s/^others' fields behind the own: median \([0-9]*\) ticks, worst \([0-9]*\) ticks$/\1 \2/p" \
        "$work/$1.out"
}

# with_headers NAME: the bytes a second the machine sent, 28 bytes of UDP and IPv4 a datagram
# counted.
with_headers() {
    awk -v bytes="$(sent "$1" 1)" -v ms="$(sent "$1" 2)" -v count="$(datagrams "$1")" \
        'BEGIN { printf "%.0f", (bytes + 28 * count) * 1000 / ms }'
}

# floor MACHINES HOSTING: the least a machine could send a second in batches of ours: 2 bits a tick
# of each seat it carries to each machine it sends to (the host every other seat to each joiner,
# a joiner its own to the host), in 33 datagrams a second to each, each with 28 bytes of UDP and
# IPv4, ENet's 10 (its header and the command's) and our 7 of message header.
floor() {
    local machines="$1" hosting="$2" destinations seats
    if [ "$hosting" = yes ]; then
        destinations=$((machines - 1)) seats=$((machines - 1))
    else
        destinations=1 seats=1
    fi
    echo $((destinations * (seats * 100 * 2 / 8 + 33 * (28 + 10 + 7))))
}

# pair NAME TICKS DELAY LOSS: a paced host and a joiner through a relay, to the end of the match.
pair() {
    machines=()
    host "$1-0" --players 2 --seed 22 --max-ticks "$2"
    relay_to "$host_port" "$3" "$4"
    join "$1-1" "$relay_port" --max-ticks "$2"
    finish
    kill "$relay_pid" 2>/dev/null
}

# 1. Two, three and four machines, one seat each, straight on the loopback: 10 s of play each.
echo "bytes sent a second, one seat a machine, 1000 ticks (10 s) paced on the loopback, UDP/IPv4"
echo "headers counted (the floor: 2 bits a seat a tick and the headers of 33 batches a second):"
printf '  %-9s %-10s %10s %10s %10s %12s\n' machines machine bytes/s datagrams "floor" "own wait"
for count in 2 3 4; do
    machines=()
    host "m$count-0" --players "$count" --seed 21 --max-ticks 1000
    for m in $(seq 1 $((count - 1))); do
        join "m$count-$m" "$host_port" --max-ticks 1000
    done
    finish
    for m in $(seq 0 $((count - 1))); do
        label=host hosting=yes
        [ "$m" = 0 ] || label="joiner $m" hosting=no
        printf '  %-9s %-10s %10s %10s %10s %9s ms\n' "$count" "$label" "$(with_headers "m$count-$m")" \
            "$(datagrams "m$count-$m")" "$(floor "$count" "$hosting")" "$(own_wait "m$count-$m")"
    done
done
echo

# 2. How far the other field stands behind one's own, against half the round trip, and the
# longest one's own field waited: two machines through the relay, 10 s each.
echo "the other field behind one's own, two machines through netrelay, 1000 ticks (10 s) paced:"
echo "(each machine starts a game's clock when it hears the game starts, so the host sees the"
echo "joiner's field about a round trip behind and the joiner the host's about none: half on average)"
printf '  %-11s %8s %14s %14s %14s %14s %10s\n' "round trip" "half" "host median" "host worst" \
    "joiner median" "joiner worst" "own wait"
for trip in 0 60 200 400; do
    pair "trip$trip" 1000 $((trip / 2)) 0
    read -r median worst <<<"$(behind "trip$trip-0")"
    read -r joinerMedian joinerWorst <<<"$(behind "trip$trip-1")"
    wait_ms=$(($(own_wait "trip$trip-0") + $(own_wait "trip$trip-1")))
    printf '  %-11s %2s ticks %8s ticks %8s ticks %8s ticks %8s ticks %7s ms\n' "$trip ms" \
        $((trip / 20)) "${median:-?}" "${worst:-?}" "${joinerMedian:-?}" "${joinerWorst:-?}" \
        "$wait_ms"
done
echo

# 3. The longest one's own field waited at 200 ms round trip with 5 % of the datagrams lost each
# way (it must be 0): 20 s.
echo "longest own-field wait, two machines through netrelay at 200 ms round trip and 5 % loss, 2000 ticks (20 s) paced:"
pair loss5 2000 100 5
read -r median worst <<<"$(behind loss5-0)"
printf '  host %s ms, joiner %s ms; the other field behind: median %s ticks, worst %s ticks\n' \
    "$(own_wait loss5-0)" "$(own_wait loss5-1)" "${median:-?}" "${worst:-?}"
