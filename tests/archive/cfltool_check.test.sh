#!/bin/bash
# cfltool check and sheet on the game's own data: a good archive passes with a one-line summary,
# broken ones list every problem with the game's messages, and the contact sheet shows each
# block's picture where its tile is.
set -u
. "$(dirname "$0")/../support/damaged_picture.sh"
tool="$VORLITH_RUN_DIR/cfltool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
CONVERT=/usr/bin/convert
export MAGICK_THREAD_LIMIT=1

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The packed files under their entry names.
mkdir entries
while read -r file; do
  [ -n "$file" ] && cp "$file" entries/
done <"$VORLITH_BINARY_DIR/data-files.txt"

# pack_without NAME... : an archive of every entry but the named ones, plus the files in extra/.
pack_without() {
  rm -rf staged && cp -r entries staged
  for name in "$@"; do rm -f "staged/$name"; done
  [ -d extra ] && cp extra/* staged/
  "$tool" pack --filter 0 broken.cfl staged/* >/dev/null || fail "packing a test archive"
}

# The game's archive: no problems, one line, status 0.
"$tool" check "$VORLITH_RUN_DIR/data.cfl" >out.txt 2>err.txt || fail "check of data.cfl: $(cat out.txt err.txt)"
[ ! -s err.txt ] || fail "check wrote to stderr: $(cat err.txt)"
grep -Eq "^.*/data.cfl: ok: [0-9]+ blocks, [0-9]+ pictures, 2 sounds$" out.txt ||
  fail "check summary: $(cat out.txt)"
[ "$(wc -l <out.txt)" -eq 1 ] || fail "check of a good archive wrote more than a line"

# check_case LABEL EXPECTED_LINES... : checks broken.cfl, which must fail with exactly these lines.
check_case() {
  local label=$1
  shift
  timeout 120 "$tool" check broken.cfl >out.txt 2>err.txt && fail "$label: check succeeded"
  printf '%s\n' "$@" >expected.txt
  cmp -s out.txt expected.txt || fail "$label: check printed $(cat out.txt)"
  local count=$#
  grep -q "^cfltool: broken.cfl: $count problems\?$" err.txt || fail "$label: stderr $(cat err.txt)"
}

mkdir -p extra
pack_without shu_10.png
check_case "missing animation frame" "shu_10.png: error loading image (shu_10.png)"

pack_without shu_10.png 2maasto_p2.png hit.wav logotext.png
check_case "four missing entries" \
  "hit.wav: couldn't load file (hit.wav) from datafile" \
  "logotext.png: couldn't load file (logotext.png) from datafile" \
  "shu_10.png: error loading image (shu_10.png)" \
  "2maasto_p2.png: error loading image (2maasto_p2.png)"

pack_without blocks.txt
check_case "missing block file" "blocks.txt: File (blocks.txt) not found!"

printf '# a cube and a faulty header\n1 1 1 1 1\n1\nlogo.png\n\n1 0 1 1 1\n1\nlogo.png\n' >extra/blocks.txt
pack_without loser.png
check_case "bad block file line and a missing picture after it" \
  "blocks.txt: error in block file line 4" \
  "loser.png: error loading image (loser.png)"

printf '1 1 1 1 1\n1\nnowhere.png\n' >extra/blocks.txt
pack_without
check_case "a block's picture missing" "nowhere.png: error loading image (nowhere.png)"
rm extra/blocks.txt

printf 'not a png' >extra/font.png
pack_without
"$tool" check broken.cfl >out.txt 2>err.txt && fail "check of a broken font succeeded"
grep -q '^font.png: ' out.txt || fail "broken font: $(cat out.txt)"
rm extra/font.png

# Damaged pictures across the kinds the game loads: one whose chunk runs past its end, or cut short,
# is named with the game's message and the check goes on to the next; without IEND they all load.
pictures=$(spread_of_pictures)
block_picture=$(echo "$pictures" | sed -n 2p)
damage_spread() {
  for picture in $pictures; do damaged_picture "$1" "entries/$picture" "extra/$picture"; done
  pack_without
}
for kind in chunk-past-end cut-short; do
  damage_spread $kind
  check_case "$kind pictures" "font.png: Error reading the PNG file." \
    "break_03.png: error loading image (break_03.png)" \
    "shu_12.png: error loading image (shu_12.png)" \
    "$block_picture: error loading image ($block_picture)" \
    "2maasto_p1.png: error loading image (2maasto_p1.png)" \
    "winner.png: error loading image (winner.png)"
done
damage_spread no-iend
timeout 120 "$tool" check broken.cfl >out.txt 2>err.txt || fail "pictures without IEND: $(cat out.txt)"
rm extra/*

head -c 100000 "$VORLITH_RUN_DIR/data.cfl" >truncated.cfl
"$tool" check truncated.cfl >out.txt 2>err.txt && fail "check of a truncated archive succeeded"
grep -q "^cfltool: cannot open archive truncated.cfl$" err.txt || fail "truncated: $(cat err.txt)"

# The sheet of the game's blocks: its size as printed, sensible for the whole set.
"$tool" sheet "$VORLITH_RUN_DIR/data.cfl" sheet.png >out.txt 2>err.txt || fail "sheet: $(cat err.txt)"
[ ! -s err.txt ] || fail "sheet wrote to stderr: $(cat err.txt)"
size=$(identify -format '%w x %h' sheet.png)
grep -q "^sheet.png: [0-9]* blocks, [0-9]* x [0-9]* tiles, $size pixels$" out.txt ||
  fail "sheet said $(cat out.txt), the picture is $size"
width=${size% x *}
height=${size#* x }
[ "$width" -le 2400 ] && [ "$height" -le 2400 ] || fail "sheet of $size is too large"
cp sheet.png "$VORLITH_BINARY_DIR/block-sheet.png" 2>/dev/null

# A known block: its opaque picture appears whole at its place in the first tile, below the title
# line (8 pixels of margin around the sheet and inside the tile, lines of font height + 2).
$CONVERT -size 32x16 xc:'#d02040' PNG24:extra/known.png
printf '2 1 1.5 4 80\n1 1\nknown.png\n1 2 1 1 1\n1\n1\nknown.png\n' >extra/blocks.txt
pack_without
"$tool" sheet broken.cfl known_sheet.png >out.txt 2>err.txt || fail "sheet of the known block: $(cat err.txt)"
grep -q "^known_sheet.png: 2 blocks, " out.txt || fail "known sheet: $(cat out.txt)"
line_height=$(($(identify -format '%h' entries/font.png) - 1 + 2))
differ=$(compare -metric AE "known_sheet.png[32x16+16+$((16 + line_height))]" extra/known.png null: 2>&1)
[ "$differ" = 0 ] || fail "the known block's picture is not at its place ($differ pixels differ)"
# Its weight is written with the archive's font: the values area is not plain tile colour.
$CONVERT known_sheet.png -crop 120x30+16+$((16 + line_height + 16 + 8)) -format '%k' info: >colours.txt
[ "$(cat colours.txt)" -gt 1 ] || fail "no values written below the picture"

[ "$failures" -eq 0 ] || exit 1
echo "cfltool check and sheet: all checks passed"
