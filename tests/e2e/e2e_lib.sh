# Shared helpers of the real-window tests: one private Xvfb per test, the game started in it,
# xdotool keys, screenshots and pixel checks. Sourced by the *.test.sh scripts.
# Every wait has a limit, so a hang fails the test instead of blocking the run.

set -u
. "$(dirname "$0")/../support/sanitizer_report.sh"

# The whole script runs under a time limit.
if [ -z "${E2E_UNDER_TIMEOUT:-}" ]; then
    E2E_UNDER_TIMEOUT=1 exec timeout -k 5 "${E2E_TIME_LIMIT:-120}" bash "$0" "$@"
fi

: "${VORLITH_RUN_DIR:?}" "${VORLITH_BINARY_DIR:?}"
E2E_NAME=$(basename "$0" .test.sh)
# The run on SDL 1.2 on SDL 2 keeps its screenshots apart from the classic library's.
ARTIFACTS="$VORLITH_BINARY_DIR/e2e-artifacts/$E2E_NAME"
[ "${VORLITH_SDL:-classic}" = compat ] && ARTIFACTS="${ARTIFACTS}_compat"
XCLOSE="$VORLITH_BINARY_DIR/tests/e2e/xclose"
CONVERT=/usr/bin/convert
# One thread per ImageMagick call: the machine's cores belong to the game under test.
export MAGICK_THREAD_LIMIT=1
WORK=$(mktemp -d)
# The game's settings and the replays of the games played here start empty in the test's own
# folder at every run.
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
XVFB_PID=""
GAME_PID=""
WIN=""
rm -rf "$ARTIFACTS"
mkdir -p "$ARTIFACTS"

e2e_cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null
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

note() { echo "$E2E_NAME [${SECONDS}s]: $*"; }

# start_display [WxH]: a display of our own on a free number, 800x600 unless told, so that the game
# covers the whole root window. Without -noreset the server resets whenever its last client leaves,
# and a game started in that moment cannot open the display.
start_display() {
    Xvfb -displayfd 3 -screen 0 "${1:-800x600}x24" -nolisten tcp -noreset 3>"$WORK/display" \
        >"$WORK/xvfb.log" 2>&1 &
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

# A window manager on the display: SDL 2 asks one to make its window full screen. Its own settings
# are empty, so nothing of whoever runs the tests is read.
WM_PID=""
start_window_manager() {
    echo '<?xml version="1.0"?><JWM></JWM>' >"$WORK/jwmrc"
    jwm -f "$WORK/jwmrc" >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    fail "the window manager did not start"
}

# start_game DIR ARGS...: runs the game in DIR and waits for its window.
start_game() {
    local dir=$1
    shift
    (cd "$dir" && SDL_AUDIODRIVER=dummy exec timeout -k 2 "${E2E_GAME_LIMIT:-110}" ./vorlith "$@") \
        >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    WIN=$(timeout 15 xdotool search --sync --name '^Vorlith$' 2>/dev/null | head -1)
    [ -n "$WIN" ] || fail "no game window"
}

# wait_for_main_menu NAME: screenshots until the main menu's backdrop shows and the picture holds
# still, however slow the start-up (the sanitized game takes seconds); the last screenshot is kept
# as NAME and is the one press compares with.
# main_menu_within SECONDS NAME: whether the main menu stands still on screen within SECONDS.
main_menu_within() {
    local end=$((SECONDS + $1)) name=$2 previous="$WORK/previous.png"
    rm -f "$previous"
    while [ "$SECONDS" -le "$end" ]; do
        shot "$name"
        if same_region "$LAST_SHOT" 200x120+0+470 "$ENTRIES/logo.png" && [ -f "$previous" ] &&
            cmp -s "$LAST_SHOT" "$previous"; then
            return 0
        fi
        cp "$LAST_SHOT" "$previous"
        sleep 0.2
    done
    return 1
}

wait_for_main_menu() { main_menu_within 30 "$1" || fail "no main menu ($1)"; }

# leave_to_main_menu NAME: Escape until the main menu shows. On a loaded machine a short game may
# have ended before the first press, whose end screen then takes Escape as "next game".
leave_to_main_menu() {
    for _ in 1 2 3; do
        long_press Escape
        main_menu_within 10 "$1" && return 0
    done
    fail "no main menu after Escape ($1)"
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
    ! sanitizer_report "$WORK/game.log" || fail "sanitizer report"
}

close_window() { timeout 10 "$XCLOSE" "$WIN" || fail "xclose failed"; }

# One short press, then a pause longer than the menus' 100 ms key delay. The press is kept well
# short of the delay, since on a busy machine the release can come late and a held key acts again;
# a frame can then also take longer than the press, and the game does not see it: see press.
tap() {
    for key in "$@"; do
        timeout 10 xdotool keydown "$key" sleep 0.03 keyup "$key" || fail "xdotool $key"
        sleep 0.2
    done
}

# press NAME KEY...: taps whose effect shows on the screen. A tap that leaves the screen as it was
# for a few screenshots went unseen and is repeated (up to five times); a slow game's late answer
# is waited for first, so that it does not act twice. The last screenshot is kept as NAME.
press() {
    local name=$1 before="$WORK/before.png" key try look
    shift
    [ -n "$LAST_SHOT" ] || shot "$name"
    for key in "$@"; do
        cp "$LAST_SHOT" "$before"
        for try in 1 2 3 4 5 6; do
            [ "$try" = 6 ] && fail "the game did not answer $key ($name)"
            tap "$key"
            for look in 1 2 3 4 5; do
                shot "$name"
                cmp -s "$LAST_SHOT" "$before" || continue 3
                sleep 0.2
            done
        done
    done
}

# selected_line SHOT ENTRY [ROW]: which of a menu's lines is highlighted in SHOT, read against
# ENTRY, the same menu as it was entered with line 1 highlighted: the highlighted line is the one
# whose row differs from ENTRY (line 1 when none of the others does). ROW is the screen row of the
# menu's line 1 when text stands above it (0 by default). Needs gather_entries first.
selected_line() {
    local shot=$1 entry=$2 row=${3:-0} h k
    h=$(font_height)
    for k in 2 3 4 5 6; do
        if changed "$shot" "400x$h+0+$((20 + (row + k - 1) * h))" "$entry"; then
            echo "$k"
            return
        fi
    done
    echo 1
}

# select_line NAME ENTRY K [ROW]: moves the highlight of a menu entered as ENTRY (see
# selected_line) to line K a tap at a time, reading after each tap where it stands, so that a tap a
# busy machine missed is repeated and one it saw twice is put right. The last screenshot is kept as
# NAME.
select_line() {
    local name=$1 entry=$2 target=$3 row=${4:-0} now try
    for try in $(seq 15); do
        shot "$name"
        now=$(selected_line "$LAST_SHOT" "$entry" "$row")
        [ "$now" = "$target" ] && return 0
        if [ "$now" -lt "$target" ]; then tap Down; else tap Up; fi
        sleep 0.3
    done
    fail "the highlight did not reach line $target ($name)"
}

# long_press KEY: a press held long enough to be seen however slow the frames, for a key whose first
# action leaves the screen (Return on "Start game" or "Quit"), so that it cannot act twice.
long_press() {
    timeout 10 xdotool keydown "$1" sleep 0.3 keyup "$1" || fail "xdotool $1"
}

# key_down KEY...: presses the keys and leaves them down; key_up KEY...: lets them go.
key_down() { timeout 10 xdotool keydown "$@" || fail "xdotool keydown $*"; }
key_up() { timeout 10 xdotool keyup "$@" || fail "xdotool keyup $*"; }

# hold KEY SECONDS [KEY2]: keeps one or two keys down together.
hold() {
    local key=$1 seconds=$2 other=${3:-}
    timeout 10 xdotool keydown "$key" ${other:+keydown "$other"} || fail "xdotool $key"
    sleep "$seconds"
    timeout 10 xdotool keyup "$key" ${other:+keyup "$other"} || fail "xdotool $key"
}

# The path of screenshot NAME.
at() { echo "$ARTIFACTS/$1.png"; }

# shot NAME: a screenshot of the whole display, kept as a test artefact.
LAST_SHOT=""
shot() {
    timeout 10 import -window root "$(at "$1")" || fail "screenshot $1"
    LAST_SHOT=$(at "$1")
}

# Mean brightness 0..1 of a W x H region at X,Y of a picture.
mean_of() {
    "$CONVERT" "${1}[$4x$5+$2+$3]" -colorspace gray -format '%[fx:mean]' info:
}

# differing A GEOMETRY_A B [GEOMETRY_B]: pixels that differ by more than a few percent between a
# region of one picture and an equally sized region of another (the same place by default).
# A comparison that does not give a count (ImageMagick failing on a loaded machine) is tried again
# and then fails the test, rather than reading as a changed screen.
differing() {
    local a=$1 geometry_a=$2 b=$3 geometry_b=${4:-$2} count try
    for try in 1 2 3; do
        count=$(compare -alpha off -metric AE -fuzz 4% "${a}[$geometry_a]" "${b}[$geometry_b]" \
            null: 2>&1 | cut -d' ' -f1)
        case $count in
        '' | *[!0-9.e+]*) sleep 0.2 ;;
        *) echo "$count" && return 0 ;;
        esac
    done
    echo "cannot compare $a with $b: $count"
    return 1
}

# changed A GEOMETRY_A B [GEOMETRY_B]: true when more than a few pixels differ, as when one
# character of a text line changes.
changed() {
    local count
    count=$(differing "$@") || fail "$count"
    is_less 5 "$count"
}

# same_region A GEOMETRY_A B [GEOMETRY_B]: the two regions show the same picture.
same_region() { ! changed "$@"; }

# shows_picture SHOT X Y PICTURE [TOP]: the 400 x 300 quadrant at X,Y of the screenshot shows the
# picture where the picture is opaque (its translucent parts depend on what lay beneath); with TOP,
# only below its first TOP rows (where the results screen prints over the picture).
shows_picture() {
    local top=${5:-0} bad
    local region="400x$((300 - top))+0+$top"
    bad=$("$CONVERT" "${1}[400x300+$2+$3]" +repage -crop "$region" +repage -alpha off \
        \( "$4" -crop "$region" +repage -alpha off \) \
        -compose difference -composite -colorspace gray -threshold 5% \
        \( "$4" -crop "$region" +repage -alpha extract -threshold 99% \) -compose multiply \
        -composite -format '%[fx:mean*w*h]' info:)
    is_less "$bad" "$(opaque_pixels "$4" | awk '{ print $1 / 100 + 1 }')"
}

opaque_pixels() { "$CONVERT" "$1" -alpha extract -threshold 99% -format '%[fx:mean*w*h]' info:; }

# wait_for_picture NAME SECONDS X Y PICTURE: screenshots until the quadrant at X,Y shows the
# picture; the last screenshot is kept as NAME.
wait_for_picture() {
    local name=$1 seconds=$2 end=$((SECONDS + $2))
    shift 2
    while [ "$SECONDS" -le "$end" ]; do
        shot "$name"
        shows_picture "$LAST_SHOT" "$@" && return 0
        sleep 0.2
    done
    return 1
}

# still_shows NAME SECONDS REFERENCE: screenshots for SECONDS; each must show the reference
# screen unchanged (a game behind a skipped screen would draw its fields). The last is kept as NAME.
still_shows() {
    local name=$1 end=$((SECONDS + $2)) reference=$3
    while [ "$SECONDS" -lt "$end" ]; do
        shot "$name"
        same_region "$LAST_SHOT" 800x600+0+0 "$reference" || return 1
        sleep 0.25
    done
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

# pack_run: a run directory $RUN with the game, its music and an archive packed from the files in
# $ENTRIES, whose blocks.txt the test has written. Needs gather_entries first.
pack_run() {
    RUN="$WORK/run"
    mkdir -p "$RUN"
    for f in india.s3m chick.it war.it victory.it menu.s3m mirn.ogg; do
        [ -e "$VORLITH_RUN_DIR/$f" ] && ln -s "$VORLITH_RUN_DIR/$f" "$RUN/$f"
    done
    ln -s "$VORLITH_RUN_DIR/vorlith" "$RUN/vorlith"
    timeout 30 "$VORLITH_RUN_DIR/cfltool" pack "$RUN/data.cfl" "$ENTRIES"/* >/dev/null ||
        fail "cfltool pack"
}

# add_tall_block ROWS WEIGHT PICTURE COLOUR: a block one tile wide and ROWS tall of that weight,
# added to $ENTRIES/blocks.txt, and its picture in that colour.
add_tall_block() {
    local rows=$1 weight=$2 picture=$3 colour=$4
    {
        echo "1 $rows $weight 1000 1000"
        for _ in $(seq "$rows"); do echo 1; done
        echo "$picture"
    } >>"$ENTRIES/blocks.txt"
    "$CONVERT" -size "16x$((16 * rows))" xc:"$colour" PNG24:"$ENTRIES/$picture"
}

# A run directory $RUN whose block file holds one block 70 rows tall, so that every game ends
# within seconds: a block that lands where it entered leaves no room for the next one. With ROWS,
# the block is that tall (40 rows: the third block in a column ends the game). Needs
# gather_entries first.
make_tall_block_run() {
    : >"$ENTRIES/blocks.txt"
    add_tall_block "${1:-70}" 1 tall.png '#c04020'
    pack_run
}

# replay_headless FILE: vorlith-sim plays the replay on $RUN's archive, its report in
# $WORK/sim.out; the test fails unless every fingerprint in it matched.
replay_headless() {
    "$VORLITH_RUN_DIR/vorlith-sim" --replay "$1" --data "$RUN/data.cfl" >"$WORK/sim.out" 2>&1 ||
        fail "vorlith-sim --replay: status $?: $(cat "$WORK/sim.out")"
}
