#!/usr/bin/env bash
# Builds and runs the whole test suite in the normal and the sanitizer build. Warnings fail the
# build here (HITCH_WERROR=OFF ./test.sh to see them all first).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
presets=("${@:-dev asan}")
jobs=$(($(nproc) + 1))
[ "$jobs" -gt 8 ] && jobs=8
for preset in ${presets[*]}; do
  echo "== $preset =="
  # HITCH_UNITY_BUILD=ON compiles the game's sources and the tests in batches: CI's clean builds take
  # half the time.
  cmake --preset "$preset" -DHITCH_WERROR="${HITCH_WERROR:-ON}" ${HITCH_UNITY_BUILD:+-DCMAKE_UNITY_BUILD="$HITCH_UNITY_BUILD"} >/dev/null
  cmake --build --preset "$preset"
  # One test more than there are cores, up to the preset's eight: on two cores the longest test
  # keeps most of a core to itself, and tests that wait on a child process leave no core idle.
  ctest --preset "$preset" -j "$jobs"
done
