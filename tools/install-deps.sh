#!/usr/bin/env bash
# Installs the Debian packages the build needs. As root it runs apt-get; otherwise it
# prints the exact command and stops, so a developer never gets a half-configured tree.
#   tools/install-deps.sh        the build and the test suite
#   tools/install-deps.sh fuzz   also clang and libFuzzer, for the fuzz preset (tools/fuzz/run.sh)
#   tools/install-deps.sh format also clang-format, for tools/format-check.sh
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  libsdl2-dev libepoxy-dev libegl-dev libgles-dev libgl1-mesa-dri
  libbullet-dev nlohmann-json3-dev libstb-dev libssl-dev libutf8proc-dev libfreetype-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libpcre2-dev
  fonts-dejavu-core fonts-noto-cjk
)
[ "${1:-}" = "fuzz" ] && packages+=(clang libclang-rt-14-dev)
[ "${1:-}" = "format" ] && packages+=(clang-format)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
