#!/bin/sh
# Installs the Debian packages that building, playing and testing need; skips the work when all are present.
set -eu
PACKAGES="cmake g++ clang make pkg-config libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-sge-dev
libsdl-ttf2.0-dev fonts-dejavu-core libboost-dev libgtest-dev libgmock-dev libbenchmark-dev libvorbis-dev libogg-dev
libpng-dev zlib1g-dev xvfb x11-utils xdotool imagemagick x11-apps sox valgrind clang-format libclang-rt-14-dev libx11-dev"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
