#!/bin/sh
# Runs every benchmark program of a build (bench/bench_*) on SDL's dummy drivers and prints their
# results, then the long side-by-side run of the field rules, the computer players' strengths and
# the network matches' figures. Usage: scripts/run-benchmarks.sh BUILD_DIR
set -eu
build="${1:?usage: run-benchmarks.sh BUILD_DIR}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
for program in "$build"/bench/bench_*; do
    [ -x "$program" ] || continue
    echo "== $(basename "$program")"
    "$program" || status=1
    echo
done
# The field rules against their plain model over many more random steps than the unit test takes.
if [ -x "$build/tests/test_play" ]; then
    echo "== field rules against the plain model"
    VORLITH_REFERENCE_STEPS=60000 "$build/tests/test_play" \
        --gtest_filter='FieldAgainstPlainModel.*' || status=1
fi
# The computer players' strengths: 200 two-player games a pairing through the game's own rules.
if [ -x "$build/run/vorlith-sim" ]; then
    echo "== computer strengths"
    sh "$(dirname "$0")/computer-strengths.sh" "$build/run" || status=1
fi
# The network matches: bytes sent, input delay and waits for ticks, paced as a window plays them.
if [ -x "$build/run/vorlith-sim" ] && [ -x "$build/tools/netrelay/netrelay" ]; then
    echo
    echo "== network matches"
    bash "$(dirname "$0")/network-figures.sh" "$build/run" "$build" || status=1
fi
exit $status
