#!/bin/bash
# Headless machines of network matches (vorlith-sim --host / --join, hard computers at their seats)
# on the loopback: two and four machines directly, and two, three and four through the lossy
# relay, play three games and print the same winners, scores and fingerprints, and keep the same
# replay, which vorlith-sim --replay plays again; the fields of the two-machine match are twins
# (the same computer on the same blocks), so every game is a tie at one tick, decided alike on
# both; a machine behind a slow relay delays no other machine's own field; a machine killed in a
# game is reported as left by the others,
# which end at once; another version, another protocol or another archive is refused on both sides;
# datagrams of junk thrown at a host leave its match as it was.
set -u
. "$(dirname "$0")/net_peers_lib.sh"
sim="$VORLITH_RUN_DIR/vorlith-sim"
relay="$VORLITH_BINARY_DIR/tools/netrelay/netrelay"
data="$VORLITH_RUN_DIR/data.cfl"
export XDG_CONFIG_HOME="$work" XDG_DATA_HOME="$work"
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# host NAME SECONDS ARGS...: a host in the background; sets host_port.
host() {
    local name="$1" seconds="$2"
    shift 2
    XDG_DATA_HOME="$work/$name.data" timeout -s KILL "$seconds" "$sim" --data "$data" \
        --strength hard --wait 20 --host 0 "$@" >"$work/$name.out" 2>"$work/$name.err" &
    pids+=($!)
    host_pid=$!
    host_port="$(await_line "$work/$name.out" '^hosting on port ' | sed 's/hosting on port //')"
}

# join NAME SECONDS PORT ARGS...: a joiner in the background, once it is in; sets join_pid.
join() {
    local name="$1" seconds="$2" port="$3"
    shift 3
    XDG_DATA_HOME="$work/$name.data" timeout -s KILL "$seconds" "$sim" --data "$data" \
        --strength hard --wait 20 --join "127.0.0.1:$port" "$@" >"$work/$name.out" \
        2>"$work/$name.err" &
    join_pid=$!
    pids+=($join_pid)
    await_line "$work/$name.out" '^joined as machine' >/dev/null ||
        await_line "$work/$name.err" 'vorlith-sim' >/dev/null
}

# relay_to PORT: a lossy relay towards the port; sets relay_port.
relay_to() {
    "$relay" --listen 0 --target "$1" --seconds 120 --delay 80 --jitter 20 --loss 2 \
        --duplicate 1 --reorder 1 --seed "$2" >"$work/relay$2.out" 2>&1 &
    pids+=($!)
    relay_port="$(await_line "$work/relay$2.out" '^listening on ' | sed 's/listening on //')"
}

# match LABEL MACHINES RELAYED ARGS...: one seat a machine, three games; ARGS for every machine.
match() {
    local label="$1" machines="$2" relayed="$3"
    shift 3
    host "$label-0" 120 --players "$machines" --games 3 --seed 11 "$@"
    local names=("$label-0") waits=("$host_pid")
    for m in $(seq 1 $((machines - 1))); do
        local port="$host_port"
        if [ "$relayed" = yes ]; then
            relay_to "$host_port" "$m"
            port="$relay_port"
        fi
        join "$label-$m" 120 "$port" "$@"
        names+=("$label-$m")
        waits+=("$join_pid")
    done
    local m=0
    for pid in "${waits[@]}"; do
        wait "$pid" || fail "$label: machine $m ended with status $?"
        m=$((m + 1))
    done
    same_games "$label" "${names[@]}"
}

match two 2 no
same_replays two two-0 two-1
# Twins reach the top at the same tick: both count, and the later in seat order is the winner shown.
grep '^game ' "$work/two-0.out" | grep -qv 'winner P2 .* fingerprints \([0-9a-f]*\) \1$' &&
    fail "two: the twin fields did not tie every game for player 2"
match four 4 no
same_replays four four-0 four-1 four-2 four-3
for machines in 2 3 4; do
    match "relayed$machines" "$machines" yes
    same_replays "relayed$machines" $(for m in $(seq 0 $((machines - 1))); do echo "relayed$machines-$m"; done)
done

# A machine behind a relay of 200 ms each way, paced as a window: the other two machines' own
# fields never wait, and all three end the game alike.
host slow-0 60 --players 3 --games 1 --seed 4 --real-time --max-ticks 500
join slow-1 60 "$host_port" --real-time --max-ticks 500
"$relay" --listen 0 --target "$host_port" --seconds 60 --delay 200 --seed 9 >"$work/slow-relay.out" 2>&1 &
pids+=($!)
slow_port="$(await_line "$work/slow-relay.out" '^listening on ' | sed 's/listening on //')"
join slow-2 60 "$slow_port" --real-time --max-ticks 500
wait "$host_pid" || fail "slow: the host ended with status $?"
wait "$join_pid" || fail "slow: the slow machine ended with status $?"
for name in slow-0 slow-1; do
    grep -q '^longest own-field wait: 0 ms$' "$work/$name.out" ||
        fail "slow: $name's own field waited: $(grep 'own-field' "$work/$name.out")"
done
for name in slow-1 slow-2; do
    diff <(grep '^game ' "$work/slow-0.out") <(grep '^game ' "$work/$name.out") >/dev/null ||
        fail "slow: $name's game differs from the host's: $(cat "$work/$name.out")"
done
echo "slow:" $(grep '^game \|own-field' "$work/slow-0.out")

# A machine killed in a game: the other two say it left and end within 6 s with status 0.
host kill-0 60 --players 3 --games 3 --seed 5
join kill-1 60 "$host_port"
survivor="$join_pid"
join kill-2 60 "$host_port"
victim="$join_pid"
await_line "$work/kill-0.out" '^match:' >/dev/null
sleep 1
# The machine itself, not the timeout that bounds it.
kill -9 "$(pgrep -P "$victim")"
killed_at="$(date +%s%N)"
for name in kill-0 kill-1; do
    if ! await_line "$work/$name.out" '^Player 3 left$' >/dev/null; then
        fail "$name did not say that player 3 left"
        cat "$work/$name.out"
    fi
done
for pid in "$host_pid" "$survivor"; do
    wait "$pid"
    status=$?
    [ "$status" = 0 ] || fail "a machine that saw another leave ended with status $status"
done
elapsed_ms=$((($(date +%s%N) - killed_at) / 1000000))
[ "$elapsed_ms" -le 6000 ] || fail "the others took $elapsed_ms ms to end after a machine was killed"
echo "killed machine: the others ended after $elapsed_ms ms"

# Another version: refused on both sides with the versions named.
host version-0 20 --players 2 --wait 3
VORLITH_SIM_CLAIM_VERSION=v0.01 join version-1 20 "$host_port"
wait "$join_pid" && fail "a joiner of another version was let in"
wait "$host_pid" && fail "a host that refused its only joiner started a match"
grep -q 'vorlith-sim: the host runs another version of Vorlith (v0\.65), this is v0\.01' \
    "$work/version-1.err" || fail "the joiner did not say the host's version differs"
grep -q '^a machine with another version of Vorlith (v0\.01) was refused$' "$work/version-0.out" ||
    fail "the host did not say it refused another version"

# The same version text with another network protocol: both protocols are named.
host protocol-0 20 --players 2 --wait 3
VORLITH_SIM_CLAIM_PROTOCOL=4 join protocol-1 20 "$host_port"
wait "$join_pid" && fail "a joiner of another protocol was let in"
wait "$host_pid" && fail "a host that refused its only joiner started a match"
grep -q 'vorlith-sim: the host runs another version of Vorlith (v0\.65 with network protocol 3), this is v0\.65 with network protocol 4$' \
    "$work/protocol-1.err" || fail "the joiner did not name both protocols: $(cat "$work/protocol-1.err")"
grep -q '^a machine with another version of Vorlith (v0\.65 with network protocol 4) was refused$' \
    "$work/protocol-0.out" || fail "the host did not name the joiner's protocol"

# Another archive (the same files packed in another order): refused on both sides.
tac "$VORLITH_BINARY_DIR/data-files.txt" | xargs "$VORLITH_RUN_DIR/cfltool" pack "$work/other.cfl" >/dev/null
host data-0 20 --players 2 --wait 3
data="$work/other.cfl" join data-1 20 "$host_port"
wait "$join_pid" && fail "a joiner with another archive was let in"
wait "$host_pid" && fail "a host that refused its only joiner started a match"
grep -q 'vorlith-sim: the host plays with another data.cfl' "$work/data-1.err" ||
    fail "the joiner did not say the archive differs"
grep -q '^a machine with another data.cfl was refused$' "$work/data-0.out" ||
    fail "the host did not say it refused another archive"

# Junk datagrams at a host in a match: the match is played as without them.
host junk-0 120 --players 2 --games 3 --seed 11
join junk-1 120 "$host_port"
await_line "$work/junk-0.out" '^match:' >/dev/null
python3 - "$host_port" <<'PY'
import os, random, socket, sys, time
port = int(sys.argv[1])
rng = random.Random(3)
sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
end = time.time() + 2
sent = 0
while time.time() < end and sent < 20000:
    size = rng.randint(0, 200)
    body = bytes(rng.getrandbits(8) for _ in range(size))
    if sent % 3 == 0:
        body = b"VLNT" + body
    sock.sendto(body, ("127.0.0.1", port))
    sent += 1
    if sent % 50 == 0:
        time.sleep(0.002)
PY
wait "$host_pid" || fail "the host of the junk test ended with status $?"
wait "$join_pid" || fail "the joiner of the junk test ended with status $?"
same_games junk junk-0 junk-1
diff <(grep '^game ' "$work/two-0.out") <(grep '^game ' "$work/junk-0.out") >/dev/null ||
    fail "the junk changed the match"
exit "$failed"
