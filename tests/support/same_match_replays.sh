# same_match_replays A B: true when the two replay files keep the same match, as the machines of a
# network match each keep it: byte for byte the same but for what each machine writes of its own in
# the summary, the time the match started there (8 bytes from byte 27) and its machine number (the
# byte after the machine count). Sourced by the network tests.
same_match_replays() {
    cmp -s <(head -c 27 "$1"; tail -c +38 "$1") <(head -c 27 "$2"; tail -c +38 "$2")
}
