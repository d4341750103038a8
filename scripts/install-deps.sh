#!/bin/sh
# Installs the Debian packages one set of work needs and checks that they are there; skips the work
# when all are present. Sets: play (build and play), deb (play, plus building the Debian package),
# test (deb, plus every test tool).
# Usage: install-deps.sh [play|deb|test]
set -eu

# Compiler, build tools, the SDL 1.2 stack with SGE and Boost, and what the content generators
# link: SDL_ttf with the DejaVu fonts for the pictures, libpng and zlib to write them, Vorbis and
# Ogg for the music; ENet for the network matches; SDL 1.2 on SDL 2, which the game runs on.
PLAY="g++ cmake make pkg-config libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-sge-dev
libboost-dev libsdl-ttf2.0-dev fonts-dejavu-core libpng-dev zlib1g-dev libvorbis-dev libogg-dev
libenet-dev libsdl1.2-compat"
# Building the package with debhelper and taking it apart again.
DEB="build-essential debhelper dpkg-dev"
# Unit tests and benchmarks, the clang sanitizer tree and its fuzzers, the real-window tests under
# Xvfb (xdotool, screenshots, the window-closing helper, a window manager for full screen on SDL 2,
# xrandr for the display's mode), sound checks, valgrind, a program's peak memory (GNU time),
# formatting, the checks of the installed files and the package, and the home routers of the lobby
# server's test (network namespaces and nftables).
TEST="libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format xvfb xdotool
x11-utils x11-apps x11-xserver-utils jwm libx11-dev imagemagick sox valgrind time lintian
desktop-file-utils appstream man-db groff-base iproute2 nftables"

case "${1:-test}" in
play) PACKAGES=$PLAY ;;
deb) PACKAGES="$PLAY $DEB" ;;
test) PACKAGES="$PLAY $DEB $TEST" ;;
*)
    echo "usage: $0 [play|deb|test]" >&2
    exit 2
    ;;
esac

missing_packages() {
    missing=""
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing="$missing $p"
    done
}

missing_packages
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
missing_packages
if [ -n "$missing" ]; then
    echo "Still missing after apt-get:$missing" >&2
    exit 1
fi
