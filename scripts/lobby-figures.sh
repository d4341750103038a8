#!/bin/bash
# The lobby server's figures on the loopback: 1 to 200 relayed two-machine matches at once
# (tests/server/programs/lobby_load: each machine sends what a relayed match does, a tick's commands
# twice every 10 ms and pings), 10 s each; for each count the server's processor time and resident
# memory, per match, and the relayed round trip; from the largest, the matches one core can relay.
# Usage: scripts/lobby-figures.sh RUN_DIR BINARY_DIR
set -u
run="${1:?usage: lobby-figures.sh RUN_DIR BINARY_DIR}"
binary="${2:?usage: lobby-figures.sh RUN_DIR BINARY_DIR}"
load="$binary/tests/server/lobby_load"
. "$(dirname "$0")/../tests/net/net_peers_lib.sh"
seconds=10
ticks=$(getconf CLK_TCK)

"$run/vorlith-server" --port 0 >"$work/server.out" 2>&1 &
server=$!
pids+=($server)
port="$(await_line "$work/server.out" '^listening on port' | sed 's/listening on port \([0-9]*\),.*/\1/')"
[ -n "$port" ] || { echo "FAIL the server did not start"; exit 1; }

cpu_ms() { awk -v t="$ticks" '{ print ($14 + $15) * 1000 / t }' "/proc/$server/stat"; }
rss_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$server/status"; }

printf '%8s %12s %16s %10s %14s %16s\n' matches "cpu % core" "cpu ms/s/match" "rss KiB" \
    "KiB/match" "relayed rtt ms"
idle_rss=$(rss_kib)
per_match=0
for matches in 1 10 50 100 200; do
    "$load" --server "127.0.0.1:$port" --matches "$matches" --seconds "$seconds" \
        >"$work/load.out" 2>&1 &
    load_pid=$!
    pids+=($load_pid)
    await_line "$work/load.out" '^introduced' >/dev/null ||
        { echo "FAIL $matches matches did not meet: $(cat "$work/load.out")"; exit 1; }
    before=$(cpu_ms)
    wait "$load_pid" || { echo "FAIL the load of $matches matches: $(cat "$work/load.out")"; exit 1; }
    after=$(cpu_ms)
    rss=$(rss_kib)
    rtt=$(sed -n 's/.*median \([0-9.]*\) ms/\1/p' "$work/load.out")
    per_match=$(awk -v a="$after" -v b="$before" -v m="$matches" -v s="$seconds" \
        'BEGIN { printf "%.3f", (a - b) / s / m }')
    printf '%8d %12.1f %16s %10d %14.1f %16s\n' "$matches" \
        "$(awk -v a="$after" -v b="$before" -v s="$seconds" 'BEGIN { print (a - b) / s / 10 }')" \
        "$per_match" "$rss" "$(awk -v r="$rss" -v i="$idle_rss" -v m="$matches" 'BEGIN { print (r - i) / m }')" \
        "$rtt"
    sleep 1
done
awk -v p="$per_match" 'BEGIN {
    if (p > 0) printf "one core relays about %d such matches (from the 200)\n", 1000 / p }'
