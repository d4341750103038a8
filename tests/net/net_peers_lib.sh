# Sourced by the scripts that run headless machines of network matches (tests/net/netpeers.test.sh,
# tests/server/lobby_routers.test.sh, scripts/network-figures.sh): a work folder, removed at exit
# with every background process added to `pids` killed, the wait for a machine's line, and the
# comparison of what the machines of a match played (these need the script's `fail`, `sim` and
# `data`).
. "$(dirname "${BASH_SOURCE[0]}")/../support/same_match_replays.sh"
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to 10 s until a file holds a line matching a pattern; prints its first match.
await_line() {
    for _ in $(seq 100); do
        if grep -q "$2" "$1" 2>/dev/null; then
            grep -m1 "$2" "$1"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Every machine's games, in order: the lines from "game 1:" on.
same_games() {
    local label="$1"
    shift
    local first="$1"
    if [ "$(grep -c '^game ' "$work/$first.out")" != 3 ] || ! grep -q '^match over$' "$work/$first.out"; then
        fail "$label: $first did not play three games"
        cat "$work/$first.out" "$work/$first.err"
        return
    fi
    for name in "$@"; do
        if ! diff <(grep '^game ' "$work/$first.out") <(grep '^game ' "$work/$name.out") >/dev/null ||
            ! grep -q '^match over$' "$work/$name.out"; then
            fail "$label: $name's games differ from $first's"
            cat "$work/$first.out" "$work/$name.out" "$work/$name.err"
        fi
    done
    echo "$label:"
    grep '^game \|^match:' "$work/$first.out"
}

# Every machine kept a replay of the same match, and it plays the same games again.
same_replays() {
    local label="$1" first="$2"
    local kept
    kept="$(find "$work/$first.data" -name '*.vorlith-replay')"
    for name in "$@"; do
        [ "$name" = "$label" ] && continue
        same_match_replays "$kept" "$(find "$work/$name.data" -name '*.vorlith-replay')" ||
            fail "$label: $name's replay differs from $first's"
    done
    "$sim" --data "$data" --replay "$kept" >"$work/$label.replay" 2>&1 ||
        fail "$label: the replay did not play the match again: $(cat "$work/$label.replay")"
    # The replay's lines name the same winners, scores and fingerprints (a game cut short by the
    # tick limit has none in the match and is "aborted" in the replay).
    diff <(sed -E 's/^game ([0-9]+): winner (P([0-9])|none).* scores (.*) fingerprints (.*)$/\1 \3 \4 \5/' \
        <(grep '^game ' "$work/$first.out")) \
        <(sed -E 's/^game ([0-9]+): (winner player ([0-9])|aborted), scores (.*), fingerprints (.*)$/\1 \3 \4 \5/' \
            "$work/$label.replay") || fail "$label: the replay's games differ from the match's"
}
