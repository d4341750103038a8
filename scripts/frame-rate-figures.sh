#!/bin/bash
# The game's share of one core in a real window (Xvfb, 800 x 600, no sound card), on the classic
# SDL 1.2 and on SDL 1.2 on SDL 2 where it is installed: in the main menu and in a game of four
# computers (easy ones, whose games last minutes), each at frame rate "unlimited" and "60", read from
# the process's own processor time; and the time from the game's start to its window. The late
# game's piles and the spacing of the frames are bench_frame_rate's, headless.
# Usage: scripts/frame-rate-figures.sh RUN_DIR [SECONDS]  (SECONDS measured a case, 20 unless told;
# a game is measured after as long again of play)
set -u
run="${1:?usage: frame-rate-figures.sh RUN_DIR [SECONDS]}"
seconds="${2:-20}"
compat="/usr/lib/$(gcc -print-multiarch)/sdl12-compat"
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME/vorlith"

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(head -1 "$work/display")"
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

# start LIBRARY ARGS...: the game on that library; returns once its window is there.
start() {
    local library=$1 path=""
    shift
    [ "$library" = compat ] && path=$compat
    (cd "$run" && LD_LIBRARY_PATH=$path exec ./vorlith "$@") >"$work/game.log" 2>&1 &
    game_pid=$!
    timeout 15 xdotool search --sync --name '^Vorlith$' >/dev/null 2>&1 || {
        echo "FAIL: no window on $library: $(cat "$work/game.log")"
        exit 1
    }
}

# stop: SIGTERM is SDL's quit event, which in a game only ends the game: again until it is gone.
stop() {
    for _ in $(seq 50); do
        kill -TERM "$game_pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -KILL "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""
}

# The process's processor time in clock ticks (user and system).
ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }

# share: the game's share of one core over the next $seconds seconds, in per cent.
share() {
    local before after
    before=$(ticks)
    sleep "$seconds"
    after=$(ticks)
    awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
        'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

settings() {
    printf 'frame_rate = %s\n' "$1" >"$XDG_CONFIG_HOME/vorlith/settings.conf"
    for seat in 1 2 3 4; do
        echo "player$seat = computer easy" >>"$XDG_CONFIG_HOME/vorlith/settings.conf"
    done
}

libraries="classic"
[ -e "$compat/libSDL-1.2.so.0" ] && libraries="classic compat"
printf '%-8s %-10s %12s %12s\n' library rate "main menu %" "4 players %"
for library in $libraries; do
    for rate in unlimited 60; do
        settings "$rate"
        start "$library" -skiplogo -players 4
        sleep 2
        menu=$(share)
        # New game, then "Start game" on the set-up menu's fifth line.
        for key in Return Down Down Down Down; do
            xdotool keydown "$key" sleep 0.05 keyup "$key"
            sleep 0.3
        done
        xdotool keydown Return sleep 0.3 keyup Return
        sleep "$seconds"
        game=$(share)
        stop
        printf '%-8s %-10s %12s %12s\n' "$library" "$rate" "$menu" "$game"
    done
done

# From the start to the window (looked for every 10 ms), the mean of five starts.
for library in $libraries; do
    total=0
    for _ in 1 2 3 4 5; do
        path=""
        [ "$library" = compat ] && path=$compat
        begin=$(date +%s%N)
        (cd "$run" && LD_LIBRARY_PATH=$path exec ./vorlith -skiplogo) >"$work/game.log" 2>&1 &
        game_pid=$!
        until xwininfo -name Vorlith >/dev/null 2>&1; do
            sleep 0.01
        done
        end=$(date +%s%N)
        stop
        total=$((total + (end - begin) / 1000000))
    done
    echo "$library: the window $((total / 5)) ms after the start"
done
