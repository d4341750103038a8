#!/bin/bash
# The network matches measured: headless machines (vorlith-sim --host / --join, computers at their
# seats, ticks paced at 10 ms as a window plays them) on the loopback, through netrelay where a
# round trip or loss is wanted. Prints three tables: the bytes a second each machine of a
# four-machine match sends; the input delay the host chooses at 0, 60 and 200 ms round trip, with
# the round trip it measured; and the longest wait for a tick of each machine at 60 ms round trip,
# without loss and with 2 % of the datagrams lost each way. One match at a time, since each machine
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

# chosen NAME: "TICKS RTT" from the machine's "match:" line.
chosen() {
    sed -n 's/^match: .* input delay \([0-9]*\) ticks round trip \(-\{0,1\}[0-9]*\) ms$/\1 \2/p' \
        "$work/$1.out"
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

# 1. Four machines, one seat each, straight on the loopback: 30 s of play.
machines=()
host four-0 --players 4 --seed 21 --max-ticks 3000
for m in 1 2 3; do
    join "four-$m" "$host_port" --max-ticks 3000
done
finish
read -r ticks measured <<<"$(chosen four-0)"
echo "bytes sent, four machines one seat each, 3000 ticks (30 s) paced, loopback (ENet's bytes, no UDP/IP headers):"
printf '  %-10s %10s %10s %8s %14s\n' machine bytes/s bytes ms "longest wait"
for m in 0 1 2 3; do
    label=host
    [ "$m" = 0 ] || label="joiner $m"
    printf '  %-10s %10s %10s %8s %11s ms\n' "$label" "$(sent "four-$m" 3)" "$(sent "four-$m" 1)" \
        "$(sent "four-$m" 2)" "$(sent "four-$m" 4)"
done
echo "  (input delay ${ticks:-?} ticks at the ${measured:-?} ms round trip the host measured)"
echo

# 2. The input delay the host chooses, two machines through the relay: 3 s of play each.
echo "input delay chosen, two machines through netrelay (--delay each way = half the round trip):"
printf '  %-12s %14s %12s %20s\n' "round trip" "--delay each" "measured" "input delay"
for trip in 0 60 200; do
    pair "delay$trip" 300 $((trip / 2)) 0
    read -r ticks measured <<<"$(chosen "delay$trip-0")"
    printf '  %-12s %11s ms %9s ms %8s ticks = %3s ms\n' "$trip ms" $((trip / 2)) "${measured:-?}" \
        "${ticks:-?}" $((${ticks:-0} * 10))
done
echo

# 3. The longest wait for a tick at 60 ms round trip, without loss and with 2 % lost each way:
# 20 s each.
echo "longest wait for a tick, two machines through netrelay at 60 ms round trip, 2000 ticks (20 s) paced:"
printf '  %-10s %12s %12s %12s %12s\n' loss measured "input delay" "host" "joiner"
for loss in 0 2; do
    pair "loss$loss" 2000 30 "$loss"
    read -r ticks measured <<<"$(chosen "loss$loss-0")"
    printf '  %-10s %9s ms %6s ticks %9s ms %9s ms\n' "$loss %" "${measured:-?}" "${ticks:-?}" \
        "$(sent "loss$loss-0" 4)" "$(sent "loss$loss-1" 4)"
done
