#!/bin/bash
# The Debian package that `make deb` left in the build folder: it holds exactly the installed files
# under /usr plus its copyright, change log and lintian overrides, depends on the libraries it links and on no font,
# lintian finds nothing to report, and its launcher starts the game from an unpacked tree. The
# package's build used the distribution's compiler flags, yet its archive and music are the bytes
# this tree made (which the content test holds to the recorded ones): a packaged game and a
# player's own build play together.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/install_lib.sh"
version=$(dpkg-parsechangelog -l "${VORLITH_SOURCE_DIR:?}/debian/changelog" -S Version)
deb="${VORLITH_BINARY_DIR:?}/vorlith_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
    echo "no package at $deb: build it with make deb"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/un packed"
dpkg-deb -x "$deb" "$root" || exit 1

# Manual pages and the change log are compressed in a package, which adds its lintian overrides.
expected=$({
    installed_files | sed -e 's|^|usr/|' -e 's|/man/man[0-9]/.*|&.gz|'
    printf '%s\n' usr/share/doc/vorlith/changelog.gz usr/share/doc/vorlith/copyright \
        usr/share/lintian/overrides/vorlith
} | sort)
diff -u <(echo "$expected") <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) ||
    fail "the package's files differ from the list"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl1.2debian libsdl1.2-compat libsdl-image1.2 libsdl-mixer1.2 libsdl-sge; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
[[ $depends != *font* ]] || fail "Depends names a font: $depends"

lintian --fail-on error,warning "$deb" >"$work/lintian.out" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.out")"

for file in "$root"/usr/share/games/vorlith/*; do
    cmp -s "$file" "${VORLITH_RUN_DIR:?}/${file##*/}" ||
        fail "the package's ${file##*/} differs from this tree's"
done

check_launcher "$root/usr"

[ "$failures" = 0 ]
