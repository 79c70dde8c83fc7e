#!/usr/bin/env bash
# Checks every tracked C and C++ file against .clang-format: prints the files that differ and
# exits 1 if there are any. --fix rewrites them in place instead.
#   tools/format-check.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
case "${1:-}" in
  --fix) fix=1 ;;
  "") ;;
  -h|--help) sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "format-check.sh: unknown option $1" >&2; exit 2 ;;
esac

tools/install-deps.sh format
mapfile -d '' files < <(git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')

if [ "$fix" -eq 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P "${HITCH_JOBS:-4}" clang-format -i
  exit 0
fi

# One file per call, so that a file's name is printed exactly when it differs.
bad=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "${HITCH_JOBS:-4}" sh -c 'clang-format --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' sh |
  sort)
if [ -n "$bad" ]; then
  echo "$bad"
  echo "format-check: $(echo "$bad" | wc -l) of ${#files[@]} files differ from .clang-format (tools/format-check.sh --fix)" >&2
  exit 1
fi
echo "format-check: all ${#files[@]} files match .clang-format"
