#!/usr/bin/env bash
# Builds the Debian package (only the game and its generated files, optimised and without debug
# information, since it ships stripped), unpacks it into a temporary root and runs the installed
# game headless for 600 frames.
# Usage: tools/package-check.sh [build-dir]   (default build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
jobs=${HITCH_JOBS:-4}

# Without the source-tree fallback the installed game can only run on the assets it installed.
cmake --preset release -B "$build" -DCMAKE_BUILD_TYPE=Release -DHITCH_BUILD_TESTS=OFF -DHITCH_BUILD_BENCH=OFF -DHITCH_SOURCE_TREE_ASSETS=OFF \
  -DHITCH_WERROR=ON >/dev/null
cmake --build "$build" --target hitch -j "$jobs"
(cd "$build" && cpack -G DEB >/dev/null)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/hitch_${version}_amd64.deb"
[ -f "$deb" ] || { echo "package-check: $deb was not made" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libbullet libepoxy libssl libutf8proc fonts-dejavu-core; do
  case "$depends" in
    *"$lib"*) ;;
    *) echo "package-check: the package does not depend on $lib (Depends: $depends)" >&2; exit 1 ;;
  esac
done

root=$(mktemp -d "${TMPDIR:-/tmp}/hitch-package.XXXXXX")
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for f in usr/bin/hitch usr/share/hitch/assets/Game/Table/Level.bytes usr/share/hitch/assets/Game/Sound/Click.wav \
         usr/share/applications/hitch.desktop usr/share/metainfo/io.github.hitch.Hitch.metainfo.xml \
         usr/share/icons/hicolor/48x48/apps/hitch.png usr/share/icons/hicolor/256x256/apps/hitch.png; do
  [ -e "$root/$f" ] || { echo "package-check: the package lacks /$f" >&2; exit 1; }
done

# The installed game finds its own assets (it has no other to fall back on).
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$root/usr/bin/hitch" --headless --frames 600 --quiet \
  --data-dir "$root/data"
[ -f "$root/data/save.dat" ] || { echo "package-check: the installed game wrote no save" >&2; exit 1; }
echo "package-check: $deb installs and runs (Depends: $depends)"
