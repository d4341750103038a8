#!/bin/bash
# The installed game: an install into a fresh prefix (with a blank in its name) lays out exactly the
# expected files, the launcher starts the game from another folder, the simulator reads the
# installed archive, the icons are the right size with clear corners, and the desktop entry, the
# AppStream metadata and the manual pages pass their checkers.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/install_lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/pre fix"

if ! cmake --install "${VORLITH_BINARY_DIR:?}" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    exit 1
fi

diff -u <(installed_files) <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) ||
    fail "the installed files differ from the list"
for program in games/vorlith games/vorlith-sim bin/cfltool lib/games/vorlith/vorlith; do
    [ -x "$prefix/$program" ] || fail "$program is not executable"
done

check_launcher "$prefix"

# With no --data the installed simulator plays from the installed archive: a game runs, and once
# that archive is spoilt it is the one the simulator names.
sim="$prefix/games/vorlith-sim"
"$sim" --games 1 --max-minutes 1 --no-timing --blind >"$work/sim.out" 2>&1 ||
    fail "installed simulator: $(cat "$work/sim.out")"
echo "not an archive" >"$prefix/share/games/vorlith/data.cfl"
"$sim" --games 1 >"$work/sim.out" 2>&1
grep -qF "cannot open archive $prefix/share/games/vorlith/data.cfl" "$work/sim.out" ||
    fail "simulator did not read the installed archive: $(cat "$work/sim.out")"

# Each icon is a square of its folder's size with transparent corners around an opaque middle.
for size in 48 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/vorlith.png"
    got=$(/usr/bin/convert "$icon" -format '%w %h %[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a]' info:)
    [ "$got" = "$size $size 0 1" ] || fail "icon $size: width, height, corner and middle alpha $got"
done

desktop-file-validate "$prefix/share/applications/vorlith.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >"$work/appstream.out" ||
    fail "AppStream metadata: $(cat "$work/appstream.out")"
for page in "$prefix"/share/man/man*/*; do
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "manual page $(basename "$page"): $warnings"
done

[ "$failures" = 0 ]
