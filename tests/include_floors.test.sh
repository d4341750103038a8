#!/bin/bash
# The floors hold: every file of src/ belongs to a floor of src/CMakeLists.txt (written to
# floor-plan.txt), every #include "..." stays on its own floor or points down to a floor it stands
# on, and neither the files nor the floors include one another in a cycle.
set -u
plan=${VORLITH_BINARY_DIR:?}/floor-plan.txt
src=${VORLITH_SOURCE_DIR:?}/src
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$src" || exit 1

# "include FROM TO" for every quoted include, paths relative to src/.
find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort >"$work/sources"
while read -r file; do
    sed -n 's|^#include "\(.*\)".*|include '"$file"' \1|p' "$file"
done <"$work/sources" >"$work/includes"

awk '
$1 == "floor" { floors[$2] = 1; for (i = 3; i <= NF; ++i) reach[$2, $i] = 1; next }
$1 == "file" { owner[$2] = $3; next }
$1 == "include" { from[++n] = $2; to[n] = $3; next }
{ sources[$1] = 1 }
END {
    # What a floor stands on, directly or through the floors below it.
    do {
        grown = 0
        for (a in floors) for (b in floors) for (c in floors)
            if (((a, b) in reach) && ((b, c) in reach) && !((a, c) in reach)) {
                reach[a, c] = 1
                grown = 1
            }
    } while (grown)
    for (s in sources) if (!(s in owner)) { print "src/" s " belongs to no floor"; bad = 1 }
    for (i = 1; i <= n; ++i) {
        if (!(to[i] in owner)) {
            print "src/" from[i] " includes " to[i] ", which is no file of src/"
            bad = 1
            continue
        }
        a = owner[from[i]]
        b = owner[to[i]]
        if (a != b && !((a, b) in reach)) {
            print "src/" from[i] " (" a ") includes " to[i] " (" b "), a floor it does not stand on"
            bad = 1
        }
    }
    exit bad
}' "$plan" "$work/includes" "$work/sources" || exit 1

# tsort names a cycle on its error stream and fails.
awk '{ print $2, $3 }' "$work/includes" | tsort >/dev/null || exit 1
awk '$1 == "floor" { print $2, $2; for (i = 3; i <= NF; ++i) print $2, $i }' "$plan" |
    tsort >/dev/null || exit 1
echo "every include of src/ points down or stays on its floor"
