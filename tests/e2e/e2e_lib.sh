# Shared helpers of the real-window tests: one private Xvfb per test, the game started in it,
# xdotool keys, screenshots and pixel checks. Sourced by the *.test.sh scripts.
# Every wait has a limit, so a hang fails the test instead of blocking the run.

set -u

# The whole script runs under a time limit.
if [ -z "${E2E_UNDER_TIMEOUT:-}" ]; then
    E2E_UNDER_TIMEOUT=1 exec timeout -k 5 "${E2E_TIME_LIMIT:-90}" bash "$0" "$@"
fi

: "${VORLITH_RUN_DIR:?}" "${VORLITH_BINARY_DIR:?}"
E2E_NAME=$(basename "$0" .test.sh)
ARTIFACTS="$VORLITH_BINARY_DIR/e2e-artifacts/$E2E_NAME"
XCLOSE="$VORLITH_BINARY_DIR/tests/e2e/xclose"
CONVERT=/usr/bin/convert
WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
WIN=""
rm -rf "$ARTIFACTS"
mkdir -p "$ARTIFACTS"

e2e_cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap e2e_cleanup EXIT
trap 'echo "FAIL: time limit or signal"; exit 124' TERM INT

fail() {
    echo "FAIL: $*"
    if [ -f "$WORK/game.log" ]; then
        echo "--- game output"
        cat "$WORK/game.log"
    fi
    exit 1
}

note() { echo "$E2E_NAME: $*"; }

# A display of our own on a free number, 800x600 so that the game covers the whole root window.
start_display() {
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$WORK/display" ] && break
        sleep 0.05
    done
    [ -s "$WORK/display" ] || fail "Xvfb did not start"
    DISPLAY=":$(head -1 "$WORK/display")"
    export DISPLAY
    for _ in $(seq 50); do
        timeout 5 xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "display $DISPLAY not ready"
}

# start_game DIR ARGS...: runs the game in DIR and waits for its window.
start_game() {
    local dir=$1
    shift
    (cd "$dir" && SDL_AUDIODRIVER=dummy exec timeout -k 2 "${E2E_GAME_LIMIT:-70}" ./vorlith "$@") \
        >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    WIN=$(timeout 15 xdotool search --sync --name '^Vorlith$' 2>/dev/null | head -1)
    [ -n "$WIN" ] || fail "no game window"
}

game_running() { kill -0 "$GAME_PID" 2>/dev/null; }

# wait_game SECONDS: waits for the game to end and sets GAME_STATUS to its exit status (124 while it
# still runs). Not to be called in a subshell, which cannot wait for the game.
# shellcheck disable=SC2034 # GAME_STATUS is read by the test scripts
wait_game() {
    local tenths=$(($1 * 10))
    for _ in $(seq "$tenths"); do
        game_running || break
        sleep 0.1
    done
    GAME_STATUS=124
    game_running && return
    GAME_STATUS=0
    wait "$GAME_PID" || GAME_STATUS=$?
    GAME_PID=""
}

close_window() { timeout 10 "$XCLOSE" "$WIN" || fail "xclose failed"; }

# One short press: shorter than the menus' 100 ms key delay, then a pause longer than it.
tap() {
    for key in "$@"; do
        timeout 10 xdotool keydown "$key" sleep 0.04 keyup "$key" || fail "xdotool $key"
        sleep 0.2
    done
}

# hold KEY SECONDS [KEY2]: keeps one or two keys down together.
hold() {
    local key=$1 seconds=$2 other=${3:-}
    timeout 10 xdotool keydown "$key" ${other:+keydown "$other"} || fail "xdotool $key"
    sleep "$seconds"
    timeout 10 xdotool keyup "$key" ${other:+keyup "$other"} || fail "xdotool $key"
}

shot() {
    timeout 10 import -window root "$ARTIFACTS/$1.png" || fail "screenshot $1"
    echo "$ARTIFACTS/$1.png"
}

# Mean brightness 0..1 of a W x H region at X,Y of a picture.
mean_of() {
    "$CONVERT" "$1" -crop "$4x$5+$2+$3" +repage -colorspace gray -format '%[fx:mean]' info:
}

# differing A GEOMETRY_A B [GEOMETRY_B]: pixels that differ by more than a few percent between a
# region of one picture and an equally sized region of another (the same place by default).
differing() {
    local a=$1 geometry_a=$2 b=$3 geometry_b=${4:-$2}
    "$CONVERT" "$a" -crop "$geometry_a" +repage -alpha off "$WORK/diff_a.png"
    "$CONVERT" "$b" -crop "$geometry_b" +repage -alpha off "$WORK/diff_b.png"
    compare -metric AE -fuzz 4% "$WORK/diff_a.png" "$WORK/diff_b.png" null: 2>&1 | cut -d' ' -f1
}

# changed A GEOMETRY_A B [GEOMETRY_B]: true when more than a few pixels differ, as when one
# character of a text line changes.
changed() {
    is_less 5 "$(differing "$@")"
}

# same_region A GEOMETRY_A B [GEOMETRY_B]: the two regions show the same picture.
same_region() { ! changed "$@"; }

# wait_for_region NAME SECONDS GEOMETRY PICTURE [PICTURE_GEOMETRY]: screenshots until the screen's
# region shows the picture's region; the last screenshot is kept as NAME.
wait_for_region() {
    local name=$1 seconds=$2
    shift 2
    local tries=$((seconds * 4))
    for _ in $(seq "$tries"); do
        shot "$name" >/dev/null
        same_region "$ARTIFACTS/$name.png" "$@" && return 0
        sleep 0.15
    done
    return 1
}

# awk comparison of two numbers: is_less A B
is_less() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# The files packed into the game's archive, copied into $WORK/entries under their entry names,
# for comparing the screen with the pictures the game should show and for packing test archives.
gather_entries() {
    ENTRIES="$WORK/entries"
    mkdir -p "$ENTRIES"
    while read -r file; do
        [ -n "$file" ] && cp "$file" "$ENTRIES/"
    done <"$VORLITH_BINARY_DIR/data-files.txt"
    for picture in logo.png font.png winner.png loser.png; do
        [ -f "$ENTRIES/$picture" ] || fail "the game's picture $picture is missing"
    done
}

# The font's line height: the font picture's height less its marker row.
font_height() { echo $(($(identify -format '%h' "$ENTRIES/font.png") - 1)); }
