#!/usr/bin/env bash
# Writes the golden simulation hashes of the level-one drive again, after a change that is
# meant to alter the simulation. Review the diff of the .hashes file with the change.
#
#   tools/replay/update-golden.sh [--record]
#
# --record first records the drive again from the autopilot (headless, seed 7).
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=tests/game/replay
work=$(mktemp -d "${TMPDIR:-/tmp}/hitch-golden-XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --preset dev >/dev/null
cmake --build --preset dev -j "${HITCH_BUILD_JOBS:-4}" --target hitch
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

if [ "${1:-}" = "--record" ]; then
  # Until the autopilot has parked in level one and collected the reward.
  build/dev/hitch --headless --quiet --seed 7 --autopilot --frames 1800 --data-dir "$work/record" \
    --record "$dir/LevelOneDrive.txt"
fi
build/dev/hitch --headless --quiet --seed 7 --input "$dir/LevelOneDrive.txt" --data-dir "$work/replay" \
  --state-hash "$work/hashes"
{
  echo "# frame and simulation hash of tests/game/replay/LevelOneDrive.txt, seed 7"
  echo "# written by tools/replay/update-golden.sh"
  cat "$work/hashes"
} >"$dir/LevelOneDrive.hashes"
echo "wrote $dir/LevelOneDrive.hashes ($(grep -vc '^#' "$dir/LevelOneDrive.hashes") hashes)"
