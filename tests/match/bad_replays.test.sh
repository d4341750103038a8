#!/bin/bash
# Replay files given to the game (vorlith -replay FILE, on the dummy drivers) and to the simulator
# (vorlith-sim --replay FILE). A bad one gets one line naming the file and what is wrong with it on
# the error stream, nothing on the output stream, and status 1, in little memory however large the
# file is or claims to be: a FIFO or /dev/zero is never waited on, a huge file never read whole.
# The replays that network matches ended early keep (a machine killed, out of step, the tick
# limit) play again to their end. The reader's own table covers the decoding; this is what the two
# programs make of it. A replay needs its file: -replay alone gets the usage line.
set -u
. "$(dirname "$0")/../support/sanitizer_report.sh"
. "$(dirname "$0")/../support/same_match_replays.sh"
run_dir=${VORLITH_RUN_DIR:?}
source_dir=${VORLITH_SOURCE_DIR:?}
sim=$run_dir/vorlith-sim
data=$run_dir/data.cfl
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
unset DISPLAY
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# A refused file costs a program no more memory than this (its libraries take some 15 MB).
refusal_limit_kb=$((50 * 1024))

# --- Network matches that end early; every machine keeps its own replay. ---

# await_line FILE PATTERN: waits up to 10 s until the file holds a matching line.
await_line() {
    for _ in $(seq 200); do
        grep -q "$2" "$1" 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}

# peer NAME ARGS...: a headless machine in the background under a time limit, its replays kept in
# $work/NAME.data, with the variables in peer_env; sets peer_pid (the time limit's).
peer_env=()
peer() {
    local name=$1
    shift
    env "${peer_env[@]}" XDG_DATA_HOME="$work/$name.data" timeout -s KILL 30 "$sim" --data "$data" \
        --wait 20 "$@" >"$work/$name.out" 2>"$work/$name.err" &
    peer_pid=$!
    pids+=("$peer_pid")
}

# pair NAME HOST_ARGS... -- JOIN_ARGS...: a two-player match of a host and a joiner (with the
# variables in join_env), once it has begun; sets host_pid and join_pid.
join_env=()
pair() {
    local name=$1 host_args=() port
    shift
    while [ "$1" != -- ]; do
        host_args+=("$1")
        shift
    done
    shift
    peer "$name-host" --host 0 --players 2 "${host_args[@]}"
    host_pid=$peer_pid
    await_line "$work/$name-host.out" '^hosting on port ' || fail "$name: no host"
    port=$(sed -n 's/^hosting on port //p' "$work/$name-host.out")
    peer_env=("${join_env[@]}")
    peer "$name-join" --join "127.0.0.1:$port" "$@"
    peer_env=()
    join_pid=$peer_pid
    await_line "$work/$name-join.out" '^match:' || fail "$name: the match did not begin"
}

# ends NAME PID STATUS LINE: machine NAME ended with the status and printed the line.
ends() {
    local got=0
    wait "$2" || got=$?
    [ "$got" = "$3" ] || fail "$1 ended with status $got (want $3): $(cat "$work/$1.err")"
    grep -qx "$4" "$work/$1.out" || fail "$1 did not say '$4': $(cat "$work/$1.out")"
}

# The replay machine NAME kept, copied to $work/NAME.vorlith-replay.
keep() {
    local found
    found=$(find "$work/$1.data" -name '*.vorlith-replay')
    if [ "$(echo "$found" | grep -c .)" = 1 ]; then
        cp "$found" "$work/$1.vorlith-replay"
    else
        fail "$1 kept no replay, or more than one: $found"
    fi
}

# Paced as a window plays them, so that their replays take about a second to watch. A machine
# killed with SIGKILL (itself, not its time limit) says nothing; the other finds it gone by its
# silence.
pair host-killed --games 2 --real-time -- --real-time
host_killed=$host_pid host_killed_survivor=$join_pid
pair joiner-killed --games 2 --real-time -- --real-time
joiner_killed=$join_pid joiner_killed_survivor=$host_pid
sleep 0.3
kill -9 "$(pgrep -P "$host_killed")" "$(pgrep -P "$joiner_killed")"
{ wait "$host_killed" "$joiner_killed"; } 2>/dev/null
# The joiner's first field goes a millisecond off after tick 30, as if its rules differed; the
# machines find it at their fingerprints of tick 100.
join_env=(VORLITH_SIM_MISSTEP_TICK=30)
pair out-of-step --games 2 --real-time -- --real-time
join_env=()
out_of_step_host=$host_pid out_of_step_join=$join_pid
# Headless at full speed, each game ended without a winner at tick 50, in a match set to one theme.
pair tick-limit --games 2 --max-ticks 50 --theme india -- --max-ticks 50
tick_limit_host=$host_pid tick_limit_join=$join_pid
ends host-killed-join "$host_killed_survivor" 0 'Player 1 left'
ends joiner-killed-host "$joiner_killed_survivor" 0 'Player 2 left'
ends out-of-step-host "$out_of_step_host" 1 'the game went out of step at tick 100'
ends out-of-step-join "$out_of_step_join" 1 'the game went out of step at tick 100'
ends tick-limit-host "$tick_limit_host" 0 'match over'
ends tick-limit-join "$tick_limit_join" 0 'match over'
for name in host-killed-join joiner-killed-host out-of-step-host tick-limit-host tick-limit-join; do
    keep "$name"
done
same_match_replays "$work/tick-limit-host.vorlith-replay" "$work/tick-limit-join.vorlith-replay" ||
    fail "the two machines of the tick-limit match kept different replays"

# --- Bad files. ---

# A well-formed replay of two players, made with a block file of its own.
good=$source_dir/fuzz/corpus/replay_fuzzer/two_players.vorlith-replay
# A well-formed replay of the tick-limit match: two games of 50 frames, its block file this run's.
ticks=$work/tick-limit-host.vorlith-replay
# patched NAME FROM OFFSET HEXBYTES: the replay FROM with bytes replaced at OFFSET.
patched() {
    cp "$2" "$work/$1"
    printf "$4" | dd of="$work/$1" bs=1 seek="$3" conv=notrunc status=none
}
head -c 30 "$good" >"$work/truncated.vorlith-replay"
patched version.vorlith-replay "$good" 8 '\x03\x00'
patched players.vorlith-replay "$good" 10 '\x07'
patched games-played.vorlith-replay "$good" 26 '\x05'
printf 'Vorlith replay, or so it says\n' >"$work/garbage.vorlith-replay"
cp "$good" "$work/blocks.vorlith-replay"
mkdir "$work/folder.vorlith-replay"
mkfifo "$work/fifo.vorlith-replay"
# A gigabyte that takes no room: of zeros, and after the good replay's header.
truncate -s 1G "$work/zeros.vorlith-replay"
head -c 27 "$good" >"$work/huge.vorlith-replay"
truncate -s 1G "$work/huge.vorlith-replay"
# One game of one frame 2^30 ms long, after the good replay's header.
{
    head -c 26 "$good"
    # one game played; its theme, no winner, two scores of 0, one frame, no checkpoint; the held
    # keys (none for one frame), the frame time (a run of one frame of 2^30 ms), two fingerprints
    printf '\x01\x00\xff\x00\x00\x01\x00\x02\x00\x00\x06\x80\x80\x80\x80\x80\x04'
    head -c 16 /dev/zero
} >"$work/long-frame.vorlith-replay"
# The tick-limit replay (of this version: a summary of two players and two games after the 27
# bytes of its settings) with player 1's score of its first game one off (bit 1 of its zigzag
# byte), in the game and in the summary alike, and with header values that do not fit the match:
# another theme choice than the game's theme, another game theme than the choice, no games, a win
# condition there is not.
mapfile -t bytes < <(od -An -v -tu1 -N200 "$ticks" | tr -s ' ' '\n' | grep .)
# The offset after the varint at $1.
after_varint() {
    local at=$1
    while [ "${bytes[$at]}" -ge 128 ]; do at=$((at + 1)); done
    echo $((at + 1))
}
# Each game's summary: its length, its winner, two scores.
at=$((27 + 14))
for summarised in 1 2; do
    at=$(after_varint "$at")
    [ "$summarised" = 1 ] && summary_score=$((at + 1))
    at=$(after_varint "$(after_varint $((at + 1)))")
done
# The first game: its theme, its winner, then player 1's score.
game=$at
score=${bytes[$((game + 2))]}
[ "${bytes[$summary_score]}" = "$score" ] || fail "the summary's first score is not the game's"
patched score.vorlith-replay "$ticks" $((game + 2)) "$(printf '\\x%02x' $((score ^ 2)))"
printf "$(printf '\\x%02x' $((score ^ 2)))" |
    dd of="$work/score.vorlith-replay" bs=1 seek="$summary_score" conv=notrunc status=none
patched theme-choice.vorlith-replay "$ticks" 11 '\x02'
patched theme.vorlith-replay "$ticks" "$game" '\x02'
patched games.vorlith-replay "$ticks" 12 '\x00'
patched win-by.vorlith-replay "$ticks" 13 '\x02'

# check PROGRAM STATUS STDERR STDOUT ARGS...: runs PROGRAM (game or sim) in the run folder; its
# output must match STDOUT, an extended regular expression of the whole output (empty: none). Prints
# the run's time and peak memory; a refusal must stay within refusal_limit_kb.
check() {
    local program=$1 status=$2 err=$3 out=$4
    shift 4
    local got=0 usage=(/usr/bin/time -f '%e s, %M KB' -o "$work/usage")
    if [ "$program" = game ]; then
        (cd "$run_dir" && timeout -k 2 30 "${usage[@]}" ./vorlith "$@" >"$work/out" 2>"$work/err") ||
            got=$?
    else
        timeout -k 2 30 "${usage[@]}" "$sim" --data "$data" "$@" >"$work/out" 2>"$work/err" || got=$?
    fi
    local kb
    kb=$(sed -n 's/.*, \([0-9]*\) KB$/\1/p' "$work/usage")
    if [ "$got" != "$status" ] || ! [[ "$(cat "$work/out")" =~ ^$out$ ]] ||
        [ "$(cat "$work/err")" != "$err" ] || sanitizer_report "$work/err" ||
        { [ "$status" != 0 ] && [ "${kb:-$refusal_limit_kb}" -ge "$refusal_limit_kb" ]; }; then
        echo "FAIL $program $*: status $got (want $status), $(tail -1 "$work/usage")"
        echo "  stdout: $(cat "$work/out") (want $out)"
        echo "  stderr: $(cat "$work/err") (want $err)"
        failures=$((failures + 1))
    else
        echo "ok   $program $* ($(tail -1 "$work/usage"))"
    fi
}

# A game's line of the simulator, for a game left without a winner.
aborted='game [0-9]: aborted, scores [0-9]+ [0-9]+, fingerprints [0-9a-f]{16} [0-9a-f]{16}'
while IFS='|' read -r file games; do
    path=$work/$file
    check game 0 "" "" -replay "$path"
    lines=$aborted
    [ "$games" = 2 ] && lines="$aborted"$'\n'"$aborted"
    check sim 0 "" "$lines" --replay "$path"
done <<'CASES'
host-killed-join.vorlith-replay|1
joiner-killed-host.vorlith-replay|1
out-of-step-host.vorlith-replay|1
tick-limit-host.vorlith-replay|2
CASES

while IFS='|' read -r file message; do
    path=$work/$file
    check game 1 "$path: $message" "" -replay "$path"
    check sim 1 "$path: $message" "" --replay "$path"
done <<'CASES'
missing.vorlith-replay|cannot open it: No such file or directory
folder.vorlith-replay|cannot read it: Is a directory
fifo.vorlith-replay|cannot read it: not a plain file
truncated.vorlith-replay|truncated: the file ends after 30 bytes, in game 1
version.vorlith-replay|replay format version 3, this game reads versions 1 to 2
players.vorlith-replay|players 7 out of range (2 to 4)
games-played.vorlith-replay|games played 5 out of range (1 to 1)
garbage.vorlith-replay|not a replay
zeros.vorlith-replay|not a replay
huge.vorlith-replay|larger than any replay (at most 16777216 bytes)
long-frame.vorlith-replay|game 1: frame time 1073741824 ms out of range (0 to 60000)
blocks.vorlith-replay|made with another block file
score.vorlith-replay|replay diverged in game 1 at frame 50
theme-choice.vorlith-replay|game 1: theme 0 out of range (1 to 1)
theme.vorlith-replay|game 1: theme 2 out of range (0 to 0)
games.vorlith-replay|games 0 out of range (1 to 9)
win-by.vorlith-replay|win condition 2 out of range (0 to 1)
CASES
check game 1 "/dev/zero: cannot read it: not a plain file" "" -replay /dev/zero
check sim 1 "/dev/zero: cannot read it: not a plain file" "" --replay /dev/zero

check game 1 "Possible parameters: -players [n] and -skiplogo" "" -skiplogo -replay
[ -e "$work/data" ] && fail "a replay watched wrote into the data folder"
[ "$failures" = 0 ]
