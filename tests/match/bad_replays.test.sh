#!/bin/bash
# Bad replay files given to the game (vorlith -replay FILE) and to the simulator (vorlith-sim
# --replay FILE): each gets one line naming the file and what is wrong with it on the error stream,
# nothing on the output stream, and status 1. The reader's own table covers the decoding; this is
# what the two programs make of it. A replay needs its file: -replay alone gets the usage line.
set -u
. "$(dirname "$0")/../support/sanitizer_report.sh"
run_dir=${VORLITH_RUN_DIR:?}
source_dir=${VORLITH_SOURCE_DIR:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
unset DISPLAY
failures=0

# A well-formed replay of two players, made with a block file of its own.
good=$source_dir/fuzz/corpus/replay_fuzzer/two_players.vorlith-replay
# patched NAME OFFSET HEXBYTES: the good replay with bytes replaced at OFFSET.
patched() {
    cp "$good" "$work/$1"
    printf "$3" | dd of="$work/$1" bs=1 seek="$2" conv=notrunc status=none
}
head -c 30 "$good" >"$work/truncated.vorlith-replay"
patched version.vorlith-replay 8 '\x02\x00'
patched players.vorlith-replay 10 '\x07'
patched games-played.vorlith-replay 26 '\x05'
printf 'Vorlith replay, or so it says\n' >"$work/garbage.vorlith-replay"
cp "$good" "$work/blocks.vorlith-replay"
mkdir "$work/folder.vorlith-replay"

# check PROGRAM STATUS STDERR ARGS...: runs PROGRAM (game or sim) in the run folder.
check() {
    local program=$1 status=$2 err=$3
    shift 3
    local got=0
    if [ "$program" = game ]; then
        (cd "$run_dir" && timeout -k 2 30 ./vorlith "$@" >"$work/out" 2>"$work/err") || got=$?
    else
        timeout -k 2 30 "$run_dir/vorlith-sim" "$@" >"$work/out" 2>"$work/err" || got=$?
    fi
    if [ "$got" != "$status" ] || [ -s "$work/out" ] || [ "$(cat "$work/err")" != "$err" ] ||
        sanitizer_report "$work/err"; then
        echo "FAIL $program $*: status $got (want $status)"
        echo "  stdout: $(cat "$work/out")"
        echo "  stderr: $(cat "$work/err") (want $err)"
        failures=$((failures + 1))
    else
        echo "ok   $program $*"
    fi
}

while IFS='|' read -r file message; do
    path=$work/$file
    check game 1 "$path: $message" -replay "$path"
    check sim 1 "$path: $message" --replay "$path"
done <<'CASES'
missing.vorlith-replay|cannot open it: No such file or directory
folder.vorlith-replay|cannot read it: Is a directory
truncated.vorlith-replay|truncated
version.vorlith-replay|replay format version 2, this game reads version 1
players.vorlith-replay|players 7 out of range (2 to 4)
games-played.vorlith-replay|games played 5 out of range (1 to 1)
garbage.vorlith-replay|not a replay
blocks.vorlith-replay|made with another block file
CASES

check game 1 "Possible parameters: -players [n] and -skiplogo" -skiplogo -replay
[ -e "$work/data" ] && { echo "FAIL: a bad replay wrote into the data folder"; failures=$((failures + 1)); }
[ "$failures" = 0 ]
