#!/usr/bin/env bash
# Builds the web preset: the game's page in build/web/site and the library check in
# build/web/deps-check. The table, sounds and prop meshes the page packs are written by native
# tools, so those three targets are built first with a desktop preset (HITCH_NATIVE_PRESET,
# dev by default). Needs tools/install-deps.sh and tools/install-deps.sh web first.
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${HITCH_NATIVE_PRESET:-dev}
jobs=${HITCH_WEB_JOBS:-3}
cmake --preset "$native" >/dev/null
cmake --build --preset "$native" -j "$jobs" --target hitch_tables hitch_sounds hitch_props >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
