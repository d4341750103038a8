# Shared by the installed-tree and the package tests: the files an install lays out, and a start of
# the installed game through its launcher.

# Every file an install lays out under its prefix, sorted.
installed_files() {
    sort <<'LIST'
bin/cfltool
bin/vorlith-server
games/vorlith
games/vorlith-sim
lib/games/vorlith/vorlith
share/applications/vorlith.desktop
share/games/vorlith/chick.it
share/games/vorlith/data.cfl
share/games/vorlith/india.s3m
share/games/vorlith/menu.s3m
share/games/vorlith/mirn.ogg
share/games/vorlith/victory.it
share/games/vorlith/war.it
share/icons/hicolor/128x128/apps/vorlith.png
share/icons/hicolor/256x256/apps/vorlith.png
share/icons/hicolor/48x48/apps/vorlith.png
share/man/man1/cfltool.1
share/man/man1/vorlith-server.1
share/man/man6/vorlith-sim.6
share/man/man6/vorlith.6
share/metainfo/example.vorlith.vorlith.metainfo.xml
LIST
}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run_launcher LAUNCHER DIR ARGS...: starts the launcher from DIR under the dummy drivers and, if
# the game is still running after two seconds (in the main menu), asks it to quit with SIGTERM
# (SDL's quit event). Leaves the status in launcher_status, everything printed in launcher_output,
# whether the game was still running when asked in launcher_was_running, and the SDL 1.2 library
# it ran on (classic or compat) in launcher_sdl.
run_launcher() {
    local launcher=$1 dir=$2
    shift 2
    (cd "$dir" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$launcher" "$@") \
        >"$dir/launcher.out" 2>&1 &
    local pid=$!
    launcher_was_running=no
    for _ in $(seq 20); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    # Which SDL 1.2 library the running game loaded.
    launcher_sdl=classic
    grep -q /sdl12-compat/ "/proc/$pid/maps" 2>/dev/null && launcher_sdl=compat
    if kill -TERM "$pid" 2>/dev/null; then
        launcher_was_running=yes
    fi
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid"
    launcher_status=$?
    launcher_output=$(cat "$dir/launcher.out")
}

# check_launcher ROOT: the launcher under ROOT starts the game from another folder, passes its
# arguments on as they were given, and the game quits with status 0 and prints nothing.
check_launcher() {
    local root=$1 elsewhere
    elsewhere=$(mktemp -d)
    VORLITH_SDL="" run_launcher "$root/games/vorlith" "$elsewhere" -skiplogo -players 3
    if [ "$launcher_was_running" != yes ] || [ "$launcher_status" != 0 ] ||
        [ -n "$launcher_output" ]; then
        fail "launcher under $root: running $launcher_was_running, status $launcher_status," \
            "output: $launcher_output"
    fi
    # The game runs on SDL 1.2 on SDL 2 where it is installed, and on the classic library when the
    # player asks for it.
    local want_sdl=classic
    [ -e "/usr/lib/$(gcc -print-multiarch)/sdl12-compat/libSDL-1.2.so.0" ] && want_sdl=compat
    [ "$launcher_sdl" = "$want_sdl" ] || fail "launcher under $root ran on $launcher_sdl SDL"
    VORLITH_SDL=classic run_launcher "$root/games/vorlith" "$elsewhere" -skiplogo
    if [ "$launcher_sdl" != classic ] || [ "$launcher_status" != 0 ] || [ -n "$launcher_output" ]; then
        fail "launcher with VORLITH_SDL=classic: $launcher_sdl SDL, status $launcher_status," \
            "output: $launcher_output"
    fi
    # One argument with blanks in it stays one: "-players" reads "2 -players 5" as 2 (split into
    # words it would end with -players 5 and be refused).
    run_launcher "$root/games/vorlith" "$elsewhere" -skiplogo -players "2 -players 5"
    if [ "$launcher_was_running" != yes ] || [ "$launcher_status" != 0 ] ||
        [ -n "$launcher_output" ]; then
        fail "launcher split an argument: status $launcher_status, output: $launcher_output"
    fi
    # A refused command line comes back through the launcher with the game's message and status.
    run_launcher "$root/games/vorlith" "$elsewhere" -players 5
    if [ "$launcher_status" != 1 ] ||
        [ "$launcher_output" != "Possible parameters: -players [n] and -skiplogo" ]; then
        fail "launcher with -players 5: status $launcher_status, output: $launcher_output"
    fi
    rm -rf "$elsewhere"
}
