#!/bin/sh
# Runs every benchmark program of a build (bench/bench_*) on SDL's dummy drivers and prints their
# results, start-up again on SDL 1.2 on SDL 2 where it is installed, then the long side-by-side run
# of the field rules, the computer players' strengths, the network matches' figures and the game's
# share of a core in a real window. Usage: scripts/run-benchmarks.sh BUILD_DIR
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
# Start-up on SDL 1.2 on SDL 2, to set beside the classic library's above.
compat="/usr/lib/$(gcc -print-multiarch)/sdl12-compat"
if [ -x "$build/bench/bench_startup" ] && [ -e "$compat/libSDL-1.2.so.0" ]; then
    echo "== bench_startup on SDL 1.2 on SDL 2"
    LD_LIBRARY_PATH=$compat "$build/bench/bench_startup" || status=1
    echo
fi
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
# The network matches: bytes sent, the others' fields behind one's own and one's own field's waits, paced as a window plays them.
if [ -x "$build/run/vorlith-sim" ] && [ -x "$build/tools/netrelay/netrelay" ]; then
    echo
    echo "== network matches"
    bash "$(dirname "$0")/network-figures.sh" "$build/run" "$build" || status=1
fi
# The lobby server: processor time and memory per relayed match, 1 to 200 at once.
if [ -x "$build/run/vorlith-server" ] && [ -x "$build/tests/server/lobby_load" ]; then
    echo
    echo "== lobby server relay"
    bash "$(dirname "$0")/lobby-figures.sh" "$build/run" "$build" || status=1
fi
# The game's share of a core in the menu and in play, at "unlimited" and "60", in a real window.
if [ -x "$build/run/vorlith" ] && command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    echo
    echo "== frame rate in a real window"
    bash "$(dirname "$0")/frame-rate-figures.sh" "$build/run" || status=1
fi
exit $status
