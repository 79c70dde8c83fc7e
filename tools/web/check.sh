#!/usr/bin/env bash
# Builds the web preset's library check and runs it in headless Chromium.
#   tools/web/check.sh [screenshot.png]
# Needs tools/install-deps.sh web first (emscripten, chromium, the WebAssembly libraries).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset web >/dev/null
cmake --build --preset web -j "${HITCH_WEB_JOBS:-3}"
node tools/web/check-deps.mjs build/web/deps-check "${1:-build/web/deps-check.png}"
