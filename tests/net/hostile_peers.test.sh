#!/bin/bash
# A hostile machine of our own (tests/net/programs/hostile_peer, a bare ENet peer) attacks a
# headless host (vorlith-sim --host) that plays with one honest joiner, on the loopback: floods of
# forged datagrams ENet would keep, from a connection that never joins; connection requests never
# acknowledged, from more ports than the host has slots; three connections that only ping; a
# joiner that leaves the lobby; a third machine that sends its ticks withheld and again with other
# keys, or goes quiet. Every time the honest pair's games come out as in the undisturbed match, in
# its time and 6 s more, and the host's peak memory (VmHWM) stays under 64 MiB (undisturbed it
# holds about 40 MiB); the quiet machine is named and let go after the silence limit.
set -u
. "$(dirname "$0")/net_peers_lib.sh"
sim="$VORLITH_RUN_DIR/vorlith-sim"
hostile="$VORLITH_BINARY_DIR/tests/net/hostile_peer"
data="$VORLITH_RUN_DIR/data.cfl"
[ -x "$hostile" ] || exit 77
export XDG_CONFIG_HOME="$work" XDG_DATA_HOME="$work"
bound_kib=65536
spare_ms=6000
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# Four games of hard computers.
match_args=(--games 4 --seed 7)

# host NAME PLAYERS ARGS...: the host in the background; sets host_pid, host_port and started_ns.
host() {
    local name="$1" players="$2"
    shift 2
    started_ns="$(date +%s%N)"
    XDG_DATA_HOME="$work/$name.data" timeout -s KILL 90 "$sim" --data "$data" --strength hard \
        --wait 30 --host 0 --players "$players" "${match_args[@]}" "$@" >"$work/$name-host.out" \
        2>"$work/$name-host.err" &
    host_pid=$!
    pids+=($host_pid)
    host_port="$(await_line "$work/$name-host.out" '^hosting on port ' | sed 's/hosting on port //')"
}

# join NAME ARGS...: the honest joiner in the background, once it is in; sets join_pid.
join() {
    local name="$1"
    shift
    XDG_DATA_HOME="$work/$name.data" timeout -s KILL 90 "$sim" --data "$data" --strength hard \
        --wait 30 --join "127.0.0.1:$host_port" "$@" >"$work/$name-join.out" \
        2>"$work/$name-join.err" &
    join_pid=$!
    pids+=($join_pid)
    await_line "$work/$name-join.out" '^joined as machine' >/dev/null ||
        fail "$name: the honest machine did not get in: $(cat "$work/$name-join.err")"
}

# attack NAME ARGS...: the hostile machine in the background; sets attack_pid.
attack() {
    local name="$1"
    shift
    timeout 90 "$hostile" --port "$host_port" --data "$data" "$@" \
        >"$work/$name-hostile.out" 2>&1 &
    attack_pid=$!
    pids+=($attack_pid)
}
attack_pid=""

# finish NAME: waits for the honest pair, then stops the attack (timeout passes the signal on);
# sets elapsed_ms.
finish() {
    local name="$1"
    wait "$host_pid" || fail "$name: the host ended with status $?: $(cat "$work/$name-host.err")"
    wait "$join_pid" || fail "$name: the joiner ended with status $?: $(cat "$work/$name-join.err")"
    elapsed_ms=$((($(date +%s%N) - started_ns) / 1000000))
    if [ -n "$attack_pid" ]; then
        kill "$attack_pid" 2>/dev/null
        wait "$attack_pid" 2>/dev/null
        attack_pid=""
    fi
}

peak_kib() {
    sed -n 's/^peak memory: \([0-9]*\) KiB$/\1/p' "$work/$1-host.out"
}

# like REFERENCE NAME: the pair played the reference's games, in its time and spare_ms more, and
# the host's memory stayed under the bound.
like() {
    local reference="$1" name="$2"
    for side in host join; do
        if ! grep -q '^match over$' "$work/$name-$side.out" ||
            ! diff <(grep '^game ' "$work/$reference-host.out") \
                <(grep '^game ' "$work/$name-$side.out") >/dev/null; then
            fail "$name: the $side's games differ from the undisturbed match's"
            cat "$work/$name-$side.out" "$work/$name-hostile.out"
        fi
    done
    local limit=$((${reference}_ms + spare_ms))
    [ "$elapsed_ms" -le "$limit" ] || fail "$name: the match took $elapsed_ms ms (limit $limit)"
    local peak
    peak="$(peak_kib "$name")"
    [ -n "$peak" ] && [ "$peak" -le "$bound_kib" ] ||
        fail "$name: the host held ${peak:-?} KiB at its peak (bound $bound_kib)"
    echo "$name: $elapsed_ms ms, host peak $peak KiB;" $(grep '^dropped ' "$work/$name-host.out")
}

# The undisturbed matches: two machines, and three with the hostile program as an honest third
# machine whose seat holds no keys.
host ref2 2
join ref2
finish ref2
ref2_ms=$elapsed_ms
host ref3 3
join ref3
attack ref3 --attack third --mode honest
finish ref3
ref3_ms=$elapsed_ms
grep -q '^match over$' "$work/ref3-hostile.out" || fail "the keyless third machine did not finish"
echo "undisturbed: two machines $ref2_ms ms, host peak $(peak_kib ref2) KiB;" \
    "three $ref3_ms ms, host peak $(peak_kib ref3) KiB"

# Floods during the match from a connection that never joins (it is let go after the silence
# limit and connects again): unreliable sends naming a reliable one still to come, reliable sends
# far ahead, unsequenced junk and fragments.
host flood 2
join flood
await_line "$work/flood-host.out" '^match:' >/dev/null
attack flood --attack flood
finish flood
like ref2 flood
grep -q '^dropped datagrams: .* of kinds never sent' "$work/flood-host.out" ||
    fail "flood: the host's counters do not show the flood"
cat "$work/flood-hostile.out"

# Connection requests that are never acknowledged fill every slot before the joiner comes, and
# come again every two seconds.
host connects 2
attack connects --attack connect-flood --seconds 40
await_line "$work/connects-hostile.out" '^connection requests sent' >/dev/null
join connects
finish connects
like ref2 connects

# Three connections that only ping hold no seat.
host pingers 2
attack pingers --attack pingers --seconds 40
await_line "$work/pingers-hostile.out" '^three machines connected' >/dev/null
join pingers
finish pingers
like ref2 pingers

# A machine in the lobby leaves once the honest one joined: the honest one stays, and the host
# starts the match with it.
host leave 2
attack leave --attack lobby-leave
await_line "$work/leave-host.out" '^machine 1 joined' >/dev/null
join leave
finish leave
like ref2 leave
grep -q '^Player 2 left$' "$work/leave-join.out" ||
    fail "leave: the honest machine did not say that the other joiner left"

# The third machine withholds a tick and sends the ticks after it, then the withheld ones with
# other keys, then its own, and once they are stepped the withheld tick again with other keys.
host withheld 3
join withheld
attack withheld --attack third --mode withheld
finish withheld
like ref3 withheld
grep -q '^sent ticks' "$work/withheld-hostile.out" || fail "withheld: the trick was not played"
grep -q '^dropped messages: .*out of turn' "$work/withheld-host.out" ||
    fail "withheld: the host did not drop the ticks with other keys"

# The third machine goes quiet at its tick 300 and only answers pings: both honest machines say
# over its field whom they wait for and then that its connection may be lost, and end within the
# silence limit and a second with "Player 3 left"; the match's tick shows the limit as its longest
# wait, while their own fields never waited.
host silent 3 --real-time
join silent --real-time
attack silent --attack third --mode silent
await_line "$work/silent-hostile.out" '^quiet from tick' >/dev/null
quiet_ns="$(date +%s%N)"
finish silent
quiet_ms=$((($(date +%s%N) - quiet_ns) / 1000000))
for side in host join; do
    grep -q '^Player 3 left$' "$work/silent-$side.out" ||
        fail "silent: the $side did not say that player 3 left: $(cat "$work/silent-$side.out")"
    grep -q '^waiting for player 3$' "$work/silent-$side.out" ||
        fail "silent: the $side did not say whom it waited for"
    grep -q '^connection to player 3 lost?$' "$work/silent-$side.out" ||
        fail "silent: the $side did not say the connection may be lost"
    grep -q '^longest own-field wait: 0 ms$' "$work/silent-$side.out" ||
        fail "silent: the $side's own field waited: $(grep own-field "$work/silent-$side.out")"
done
[ "$quiet_ms" -le 6500 ] || fail "silent: the pair ended $quiet_ms ms after the machine went quiet"
longest="$(sed -n 's/.*longest wait for a tick: \([0-9]*\) ms$/\1/p' "$work/silent-host.out")"
[ -n "$longest" ] && [ "$longest" -ge 4900 ] ||
    fail "silent: the longest wait for a tick was ${longest:-?} ms"
echo "silent: ended $quiet_ms ms after the machine went quiet; longest wait $longest ms;" \
    "host peak $(peak_kib silent) KiB"
exit "$failed"
