#!/usr/bin/env bash
# Builds the web preset and runs its checks in headless Chromium: the library check, then the
# game played on an emulated phone (tools/web/play-test.mjs).
#   tools/web/check.sh [folder for the screenshots]
# Needs tools/install-deps.sh web first (emscripten, chromium, the WebAssembly libraries).
set -euo pipefail
cd "$(dirname "$0")/../.."
shots=${1:-build/web/play-test}
tools/web/build-site.sh
mkdir -p "$shots"
node tools/web/check-deps.mjs build/web/deps-check "$shots/deps-check.png"
node tools/web/play-test.mjs build/web/site "$shots"
