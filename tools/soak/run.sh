#!/usr/bin/env bash
# The long soak, on the release build (not part of the test suite): 500 levels in one
# process with the autopilot, wins and deliberate crashes in turn, with its figures every
# 50 levels; then 200 rounds of killing the game at random moments, most inside a save.
#
#   tools/soak/run.sh [LEVELS] [KILL_ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
levels="${1:-500}" rounds="${2:-200}"
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${HITCH_BUILD_JOBS:-4}" --target hitch hitch_soak hitch_tests hitch_file_fault_preload
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0
export TEST_TMPDIR="$PWD/build/release/test-tmp/"
mkdir -p "$TEST_TMPDIR"

echo "== $levels levels, wins and crashes in turn (figures every 50) =="
build/release/hitch_soak --levels "$levels" --every 50

echo "== $rounds kills at random moments of runs that save every ten frames =="
HITCH_SAVE_KILL_ROUNDS="$rounds" build/release/hitch_tests --gtest_filter='SaveKillTest.*'
