#!/usr/bin/env bash
# The web build's maths (tools/web/libm, in the library cache) against this desktop's C library:
# the same inputs (every STRIDE-th float, default 1021, and pseudo-random pairs and doubles)
# hashed by both, under node and natively. The float functions must give what the desktop gives;
# all of them what glibc gives without its FMA variants (GLIBC_TUNABLES), as on a desktop
# without FMA: glibc picks FMA builds of asin, acos and atan2 (doubles) on FMA machines, and
# those round some results differently. Exits 1 naming what differs.
#   tools/web/check-libm.sh [STRIDE]
set -euo pipefail
cd "$(dirname "$0")/../.."
stride=${1:-1021}
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
root=$(tools/web/build-deps.sh --dir)
# The current libm prefix, as the web preset reads it.
check=$(sed -n 's|^  "\(.*/libm-[^"]*\)"$|\1/bin/hitchm_check.js|p' "$root/deps.cmake" 2>/dev/null || true)
if [ -z "$check" ] || [ ! -f "$check" ]; then
  echo "check-libm: no libm in $root; run tools/web/build-deps.sh" >&2
  exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/hitch-libm-XXXXXX")
trap 'rm -rf "$work"' EXIT
# The same program, built natively against the system's libm.
cc -O2 -std=gnu11 -o "$work/check" tools/web/libm/check.c -lm
"$work/check" "$stride" >"$work/desktop.txt"
GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA "$work/check" "$stride" >"$work/desktop-no-fma.txt"
node --no-experimental-fetch "$check" "$stride" >"$work/web.txt" 2>"$work/web.log" ||
  { tail -c 2000 "$work/web.log" >&2; echo "check-libm: $check failed" >&2; exit 1; }

status=0
if ! diff "$work/desktop-no-fma.txt" "$work/web.txt" >"$work/diff.txt"; then
  echo "check-libm: the web build's maths part from glibc's without FMA (<: desktop, >: web):" >&2
  cat "$work/diff.txt" >&2
  status=1
fi
floats() { grep -E '^[a-z0-9]+f(\.[a-z]+)? ' "$1"; }
if ! diff <(floats "$work/desktop.txt") <(floats "$work/web.txt") >"$work/diff.txt"; then
  echo "check-libm: the web build's float functions part from this desktop's (<: desktop, >: web):" >&2
  cat "$work/diff.txt" >&2
  status=1
fi
[ "$status" = 0 ] || exit 1
apart=$(diff <(cut -d' ' -f1,3 "$work/desktop.txt") <(cut -d' ' -f1,3 "$work/web.txt") |
  sed -n 's/^< \([a-z0-9]*\) .*/\1/p' | tr '\n' ' ' || true)
echo "check-libm: ok, $(wc -l <"$work/web.txt") functions alike on every ${stride}th input" \
  "${apart:+(on this FMA machine glibc rounds ${apart% } apart in a few last bits)}"
