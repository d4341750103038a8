#!/bin/bash
# Start-up and shutdown of the real program under SDL's dummy drivers: for the command line and each
# start-up failure, the exact text on each stream and the exit status. Each case runs in a fresh
# directory holding an archive packed from the real data, less or plus what the case needs.
set -u
. "$(dirname "$0")/../support/sanitizer_report.sh"
. "$(dirname "$0")/../support/damaged_picture.sh"
run_dir=${VORLITH_RUN_DIR:?}
binary_dir=${VORLITH_BINARY_DIR:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The settings of whoever runs the tests stay out of it: no settings file unless a case writes one.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
unset DISPLAY
failures=0
# Each SDL library says in its own words that a driver is missing; the game's lines around them
# are the same.
if [ "${VORLITH_SDL:-classic}" = compat ]; then
    no_video="nonsense not available"
    no_audio="Audio target 'nonsense' not available"
else
    no_video="No available video device"
    no_audio="No available audio device"
fi
music="india.s3m chick.it war.it victory.it menu.s3m"

# A run directory with every music file and an archive of the real data files, except the entry
# names given (an entry named NAME=FILE is packed from FILE instead).
make_case_dir() {
    local dir=$1
    shift
    mkdir -p "$dir/pack"
    while read -r file; do
        [ -n "$file" ] && cp "$file" "$dir/pack/"
    done <"$binary_dir/data-files.txt"
    for change in "$@"; do
        case $change in
        *=*) cp "${change#*=}" "$dir/pack/${change%%=*}" ;;
        *) rm -f "$dir/pack/$change" ;;
        esac
    done
    "$run_dir/cfltool" pack "$dir/data.cfl" "$dir"/pack/* >/dev/null
    for m in $music; do ln -s "$run_dir/$m" "$dir/$m"; done
}

# Runs the game in DIR with ARGS; one that reaches the main menu is asked to quit (SIGTERM gives
# SDL's quit event) once it has had time to get there.
run_game() {
    local dir=$1
    shift
    (cd "$dir" && exec "$run_dir/vorlith" "$@" >"$dir/out" 2>"$dir/err") &
    local pid=$!
    for _ in $(seq 60); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid"
    echo $? >"$dir/status"
    if sanitizer_report "$dir/err"; then
        echo "FAIL $(basename "$dir"): sanitizer report"
        failures=$((failures + 1))
    fi
}

# expect NAME STATUS STDOUT STDERR: compares the last run in $work/NAME.
expect() {
    local dir=$work/$1 status=$2 out=$3 err=$4
    local got_status
    got_status=$(cat "$dir/status")
    if [ "$got_status" != "$status" ] || [ "$(cat "$dir/out")" != "$(printf "$out")" ] ||
        [ "$(cat "$dir/err")" != "$(printf "$err")" ]; then
        echo "FAIL $1: status $got_status (want $status)"
        echo "  stdout: $(cat "$dir/out")"
        echo "  stderr: $(cat "$dir/err")"
        failures=$((failures + 1))
    else
        echo "ok   $1"
    fi
}

usage="Possible parameters: -players [n] and -skiplogo\n"
n=0
for args in "-players" "-players 1" "-players 5" "-players four" "-players -skiplogo" \
    "-skiplogo -players 99999999999"; do
    n=$((n + 1))
    mkdir -p "$work/args$n"
    # No archive here: the command line is checked before anything else is touched.
    run_game "$work/args$n" $args
    expect "args$n" 1 "" "$usage"
done

make_case_dir "$work/good"
run_game "$work/good" -skiplogo -players 4 save.dat
expect good 0 "" ""

# Gamepads change nothing that start-up prints: a joystick device that is no device, and (when the
# real-window tests' fake gamepad was built) a joystick that opens and is closed at exit.
ln -s "$work/good" "$work/no-gamepad-device"
SDL_JOYSTICK_DEVICE=$work/no-such-joystick run_game "$work/no-gamepad-device" -skiplogo
expect no-gamepad-device 0 "" ""
fakepad=$binary_dir/tests/e2e/fakepad
if [ -x "$fakepad" ]; then
    coproc PAD { exec "$fakepad"; }
    read -r -t 10 pad_path <&"${PAD[0]}"
    ln -s "$work/good" "$work/gamepad"
    SDL_JOYSTICK_DEVICE=$pad_path run_game "$work/gamepad" -skiplogo
    expect gamepad 0 "" ""
    kill "$PAD_PID"
fi

# A settings file with a bad line costs one warning on the standard error stream, and the game goes
# on; it is read before the window opens, so it is read even when the window cannot open.
mkdir -p "$work/config/vorlith"
printf 'version = 1\nplayer2 = computer hard\nmusic_volume = 11\ndisplay = window\nplayer2_keys = a, dd\n' \
    >"$work/config/vorlith/settings.conf"
bad_keys="$work/config/vorlith/settings.conf:5: player2_keys must be two key names, such as a, d, not 'a, dd'\n"
ln -s "$work/good" "$work/bad-setting"
run_game "$work/bad-setting" -skiplogo -window
expect bad-setting 0 "" "$work/config/vorlith/settings.conf:3: music_volume must be a whole number from 0 to 10, not '11'\n$bad_keys"
mkdir -p "$work/bad-setting-no-video"
SDL_VIDEODRIVER=nonsense run_game "$work/bad-setting-no-video" -skiplogo
expect bad-setting-no-video 1 "" "$work/config/vorlith/settings.conf:3: music_volume must be a whole number from 0 to 10, not '11'\n${bad_keys}Couldn't initialize SDL: $no_video.\n"
rm -r "$work/config"

mkdir -p "$work/no-archive"
run_game "$work/no-archive" -skiplogo
expect no-archive 1 "Couldn't load datafile (data.cfl).\n" ""

mkdir -p "$work/bad-archive"
printf 'CFL3 is not enough' >"$work/bad-archive/data.cfl"
run_game "$work/bad-archive" -skiplogo
expect bad-archive 1 "Couldn't load datafile (data.cfl).\n" ""

make_case_dir "$work/no-font" font.png
run_game "$work/no-font" -skiplogo
expect no-font 1 "Coulnd't load font (font.png): couldn't load file (font.png) from datafile.\n" ""

printf 'not a picture' >"$work/junk"
make_case_dir "$work/junk-font" "font.png=$work/junk"
run_game "$work/junk-font" -skiplogo
if grep -q "^Coulnd't load font (font.png): " "$work/junk-font/out" && [ "$(cat "$work/junk-font/status")" = 1 ]; then
    echo "ok   junk-font"
else
    echo "FAIL junk-font: $(cat "$work/junk-font/out")"
    failures=$((failures + 1))
fi

make_case_dir "$work/no-war"
rm "$work/no-war/war.it"
run_game "$work/no-war" -skiplogo
expect no-war 0 "Couldn't load music (war.it), audio disabled.\n" ""

# A module cut short is read through a stream that sees its end: it fails to load, it never hangs.
make_case_dir "$work/cut-war"
rm "$work/cut-war/war.it"
head -c $(($(stat -c %s "$run_dir/war.it") / 3)) "$run_dir/war.it" >"$work/cut-war/war.it"
run_game "$work/cut-war" -skiplogo
expect cut-war 0 "Couldn't load music (war.it), audio disabled.\n" ""

make_case_dir "$work/no-sounds" hit.wav breaking.wav
run_game "$work/no-sounds" -skiplogo
expect no-sounds 0 "Couldn't load sound effect (hit.wav), audio disabled.\nCouldn't load sound effect (breaking.wav), audio disabled.\n" ""

make_case_dir "$work/no-audio"
SDL_AUDIODRIVER=nonsense run_game "$work/no-audio" -skiplogo
expect no-audio 0 "Couldn't initialize audio: $no_audio.\n" ""

mkdir -p "$work/no-video"
SDL_VIDEODRIVER=nonsense run_game "$work/no-video" -skiplogo
expect no-video 1 "" "Couldn't initialize SDL: $no_video.\n"

make_case_dir "$work/no-blocks" blocks.txt
run_game "$work/no-blocks" -skiplogo
expect no-blocks 1 "" "Couldn't load block prototypes: File (blocks.txt) not found!.\n"

printf '# only a comment\n\n' >"$work/empty-blocks.txt"
make_case_dir "$work/empty-blocks" "blocks.txt=$work/empty-blocks.txt"
run_game "$work/empty-blocks" -skiplogo
expect empty-blocks 1 "" "Couldn't load block prototypes: the block file holds no blocks.\n"

printf '2 1 1 1 1\n1 1\nmissing.png\n' >"$work/bad-blocks.txt"
make_case_dir "$work/bad-picture" "blocks.txt=$work/bad-blocks.txt"
run_game "$work/bad-picture" -skiplogo
expect bad-picture 1 "" "Couldn't load block prototypes: error loading image (missing.png).\n"

make_case_dir "$work/no-logo" logo.png
run_game "$work/no-logo" -skiplogo
expect no-logo 1 "" "Couldn't load block prototypes: error loading image (logo.png).\n"

make_case_dir "$work/no-title" vlt_text.png
run_game "$work/no-title" -skiplogo
expect no-title 0 "Error loading image (vlt_text.png).\n" ""

# Damaged pictures, one at a time, across the kinds the game loads. A chunk whose length runs past
# the picture's end and a picture cut short are pictures that cannot be loaded: the game ends by
# itself with that picture's message (run_game's own time limit turns a hang into a failure). A
# missing IEND loads as before; a wrong CRC in the header fails in the decoder as before.
picture_file() { grep "/$1\$" "$binary_dir/data-files.txt"; }
for picture in $(spread_of_pictures); do
    original=$(picture_file "$picture")
    if [ "$(tail -c 8 "$original" | head -c 4)" != IEND ]; then
        echo "FAIL $picture does not end with IEND"
        failures=$((failures + 1))
    fi
    for kind in chunk-past-end cut-short no-iend wrong-crc; do
        name=$kind-${picture%.png}
        damaged_picture "$kind" "$original" "$work/$name.png"
        make_case_dir "$work/$name" "$picture=$work/$name.png"
        run_game "$work/$name" -skiplogo
        # The decoder itself reports the bad CRC on the error stream.
        decoder=""
        [ "$kind" = wrong-crc ] && decoder="libpng error: IHDR: CRC error\n"
        if [ "$kind" = no-iend ]; then
            expect "$name" 0 "" ""
        elif [ "$picture" = font.png ]; then
            expect "$name" 1 "Coulnd't load font (font.png): Error reading the PNG file..\n" "$decoder"
        else
            expect "$name" 1 "" "${decoder}Couldn't load block prototypes: error loading image ($picture).\n"
        fi
    done
done

[ "$failures" -eq 0 ] || { echo "$failures start-up case(s) failed"; exit 1; }
