#!/usr/bin/env bash
# The web build's maths (tools/web/libm, in the library cache) against this desktop's C library:
# the same inputs (every STRIDE-th float, default 1021, and pseudo-random pairs and doubles)
# hashed by both, under node and natively; 1 checks every float (about an hour). Each function
# must give what the desktop gives, but asin and acos (doubles), which the web build has as glibc
# builds them for processors without FMA: those must give what the desktop gives with its FMA
# variants turned off (GLIBC_TUNABLES). Exits 1 naming what differs.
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

unfused='^(asin|acos) '
status=0
if ! diff <(grep -Ev "$unfused" "$work/desktop.txt") <(grep -Ev "$unfused" "$work/web.txt") >"$work/diff.txt"; then
  echo "check-libm: the web build's maths part from the desktop's (<: desktop, >: web):" >&2
  cat "$work/diff.txt" >&2
  status=1
fi
if ! diff <(grep -E "$unfused" "$work/desktop-no-fma.txt") <(grep -E "$unfused" "$work/web.txt") >"$work/diff.txt"; then
  echo "check-libm: asin or acos part from the desktop's without FMA (<: desktop, >: web):" >&2
  cat "$work/diff.txt" >&2
  status=1
fi
[ "$status" = 0 ] || exit 1
echo "check-libm: ok, $(wc -l <"$work/web.txt") functions alike on every ${stride}th input"
