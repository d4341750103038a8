# Sourced by the scripts that run headless machines of network matches (tests/net/netpeers.test.sh,
# scripts/network-figures.sh): a work folder, removed at exit with every background process
# added to `pids` killed, and the wait for a machine's line.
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
