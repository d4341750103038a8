#!/bin/sh
# Builds the Debian package from a copy of the sources, so the checkout stays clean, and leaves
# vorlith_<version>_<arch>.deb and vorlith-server_<version>_<arch>.deb in the build folder.
# Usage: build-deb.sh [BUILD_DIR] [JOBS]
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "${1:-$source_dir/build}"
build_dir=$(cd "${1:-$source_dir/build}" && pwd)
jobs=${2:-$(nproc)}
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
deb=vorlith_${version}_$(dpkg --print-architecture).deb
work=$build_dir/deb
tree=$work/vorlith-$version

rm -rf "$work"
mkdir -p "$tree"
cd "$source_dir"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # The files git knows, committed or new, less the ignored ones (the build trees).
    git ls-files -z --cached --others --exclude-standard |
        tar --null -T - --ignore-failed-read -cf - | tar -xf - -C "$tree"
else
    tar --exclude=./.git --exclude=./build --exclude='./build-*' -cf - . | tar -xf - -C "$tree"
fi

cd "$tree"
DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -b -us -uc
server_deb=vorlith-server_${version}_$(dpkg --print-architecture).deb
mv "$work/$deb" "$work/$server_deb" "$build_dir/"
echo "Packages: $build_dir/$deb $build_dir/$server_deb"
