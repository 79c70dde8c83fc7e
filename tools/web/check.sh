#!/usr/bin/env bash
# Builds the web preset and runs its checks: the web build's maths against the desktop's C
# library (check-libm.sh), then in headless Chromium the library check, the game played on an
# emulated phone (tools/web/play-test.mjs), and a recorded drive replayed natively and in the
# browser to the same simulation state (tools/web/compare-state.mjs).
#   tools/web/check.sh [folder for the screenshots]
# Needs tools/install-deps.sh web first (emscripten, chromium, the WebAssembly libraries).
set -euo pipefail
cd "$(dirname "$0")/../.."
shots=${1:-build/web/play-test}
native=${HITCH_NATIVE_PRESET:-dev}
tools/web/build-site.sh
cmake --build --preset "$native" -j "${HITCH_WEB_JOBS:-3}" --target hitch >/dev/null
mkdir -p "$shots"
tools/web/check-libm.sh
node tools/web/check-deps.mjs build/web/deps-check "$shots/deps-check.png"
node tools/web/play-test.mjs build/web/site "$shots"
node tools/web/compare-state.mjs --native "build/$native/hitch" --frames 600
