#!/bin/sh
# Runs every benchmark program of a build (bench/bench_*) on SDL's dummy drivers and prints their
# results. Usage: scripts/run-benchmarks.sh BUILD_DIR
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
exit $status
