#!/usr/bin/env bash
# Builds the release game and runs it. Extra arguments go to the game (e.g. --headless).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target hitch
exec build/release/hitch "$@"
