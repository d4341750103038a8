#!/bin/bash
# The game's content built the ways a player's or a distribution's build may be made: gcc and
# clang, every build type, and flags that invite fused multiply-adds on this machine's processor.
# Each build tree (under WORK_DIR, sources from this checkout) paints, synthesizes and packs the
# content; every tree's data.cfl and music files must be the same bytes as the first tree's.
# Prints each tree's data.cfl checksum; exits 1 when any file differs. Takes some minutes a tree.
# Usage: scripts/content-builds.sh WORK_DIR [JOBS]
set -u
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work="${1:?usage: content-builds.sh WORK_DIR [JOBS]}"
jobs="${2:-$(nproc)}"
mkdir -p "$work"

# name, C++ compiler, build type, extra C++ flags
builds=(
    "gcc-relwithdebinfo|g++|RelWithDebInfo|"
    "gcc-debug|g++|Debug|"
    "gcc-release-native|g++|Release|-O3 -march=native -ffp-contract=fast"
    "clang-debug|clang++|Debug|"
    "clang-release|clang++|Release|"
    "clang-relwithdebinfo-native|clang++|RelWithDebInfo|-O3 -march=native -ffp-contract=fast"
)
first=""
status=0
for build in "${builds[@]}"; do
    IFS='|' read -r name compiler type flags <<<"$build"
    tree="$work/$name"
    if ! cmake -S "$source_dir" -B "$tree" -DCMAKE_BUILD_TYPE="$type" \
        -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" -DVORLITH_TESTS=OFF \
        >"$tree.log" 2>&1 ||
        ! cmake --build "$tree" -j "$jobs" --target game_data music_files >>"$tree.log" 2>&1; then
        echo "$name: the build failed, see $tree.log"
        status=1
        continue
    fi
    echo "$name: data.cfl $(sha256sum <"$tree/run/data.cfl" | cut -d' ' -f1)"
    if [ -z "$first" ]; then
        first="$tree"
        continue
    fi
    # What the generators wrote beside the game: the archive and the music (the programs aside).
    for file in "$first"/run/*; do
        [ -x "$file" ] && continue
        cmp -s "$file" "$tree/run/${file##*/}" || {
            echo "$name: ${file##*/} differs from $(basename "$first")'s"
            status=1
        }
    done
done
exit $status
