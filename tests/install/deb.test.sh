#!/bin/bash
# The Debian packages that `make deb` left in the build folder. The game's holds exactly the
# installed files under /usr but the lobby server's plus its copyright, change log and lintian
# overrides, depends on the libraries it links and on no font, starts no service, lintian finds
# nothing to report, and its launcher starts the game from an unpacked tree. The package's build
# used the distribution's compiler flags, yet its archive and music are the bytes this tree made
# (which the content test holds to the recorded ones): a packaged game and a player's own build
# play together. The lobby server's holds the server, its manual page and a systemd service that
# runs it as an unprivileged dynamic user, restarted on failure, and passes lintian too.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/install_lib.sh"
version=$(dpkg-parsechangelog -l "${VORLITH_SOURCE_DIR:?}/debian/changelog" -S Version)
deb="${VORLITH_BINARY_DIR:?}/vorlith_${version}_$(dpkg --print-architecture).deb"
server_deb="${VORLITH_BINARY_DIR:?}/vorlith-server_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ] || [ ! -f "$server_deb" ]; then
    echo "no package at $deb: build it with make deb"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/un packed"
dpkg-deb -x "$deb" "$root" || exit 1

# Manual pages and the change log are compressed in a package, which adds its lintian overrides.
server_files="bin/vorlith-server|share/man/man1/vorlith-server.1"
expected=$({
    installed_files | grep -vxE "$server_files" | sed -e 's|^|usr/|' -e 's|/man/man[0-9]/.*|&.gz|'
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
# The game starts no service: no maintainer script of its own.
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm; do
    [ ! -e "$work/control/$script" ] || fail "the game's package has a $script"
done

server_root="$work/server"
dpkg-deb -x "$server_deb" "$server_root" || exit 1
expected_server=$(printf '%s\n' usr/bin/vorlith-server usr/share/man/man1/vorlith-server.1.gz \
    lib/systemd/system/vorlith-server.service usr/share/doc/vorlith-server/changelog.gz \
    usr/share/doc/vorlith-server/copyright | sort)
diff -u <(echo "$expected_server") \
    <(cd "$server_root" && find . -type f -o -type l | sed 's|^\./||' | sort) ||
    fail "the server package's files differ from the list"
unit="$server_root/lib/systemd/system/vorlith-server.service"
for want in DynamicUser=yes Restart=on-failure; do
    grep -qx "$want" "$unit" || fail "the service lacks $want"
done
[ "$(grep -c 24243 "$unit")" = 1 ] || fail "the service names its port in more than one place"
lintian --fail-on error,warning "$server_deb" >"$work/lintian-server.out" 2>&1 ||
    fail "lintian, server: $(cat "$work/lintian-server.out")"
"$server_root/usr/bin/vorlith-server" --help | grep -q 'usage: vorlith-server' ||
    fail "the packaged server does not run"

for file in "$root"/usr/share/games/vorlith/*; do
    cmp -s "$file" "${VORLITH_RUN_DIR:?}/${file##*/}" ||
        fail "the package's ${file##*/} differs from this tree's"
done

check_launcher "$root/usr"

[ "$failures" = 0 ]
