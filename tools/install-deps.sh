#!/usr/bin/env bash
# Installs the Debian packages the build needs. As root it runs apt-get; otherwise it
# prints the exact command and stops, so a developer never gets a half-configured tree.
#   tools/install-deps.sh        the build and the test suite
#   tools/install-deps.sh fuzz   also clang and libFuzzer, for the fuzz preset (tools/fuzz/run.sh)
#   tools/install-deps.sh format also clang-format, for tools/format-check.sh
#   tools/install-deps.sh web    also emscripten, node and chromium, a deb-src entry, and then the
#                                WebAssembly libraries built once into a cache (tools/web/build-deps.sh)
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
[ "${1:-}" = "web" ] && packages+=(emscripten nodejs chromium dpkg-dev)

# The WebAssembly libraries are built from Debian's source packages, which apt only finds
# with a deb-src entry. Ours mirrors the deb entries already configured, so it follows
# whatever mirror or snapshot the machine uses.
src_list=/etc/apt/sources.list.d/hitch-deb-src.sources
needs_deb_src() {
  [ "${1:-}" = "web" ] || return 1
  ! grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}
write_deb_src() {
  local from=/etc/apt/sources.list.d/debian.sources
  if [ -f "$from" ]; then
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /Types:[^\n]*deb/ && !/deb-src/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$from" > "$src_list"
  elif [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/hitch-deb-src.list
  fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The libraries go to the cache of whoever builds the game: under sudo, the calling user's.
web_libraries() {
  [ "${1:-}" = "web" ] || return 0
  local script
  script="$(cd "$(dirname "$0")" && pwd)/web/build-deps.sh"
  if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    sudo -u "$SUDO_USER" -H "$script"
  else
    "$script"
  fi
}

if [ ${#missing[@]} -eq 0 ] && ! needs_deb_src "${1:-}"; then
  web_libraries "${1:-}"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  if needs_deb_src "${1:-}"; then
    echo "No deb-src entry: the WebAssembly libraries are built from Debian's source packages." >&2
    echo "  Add one (e.g. a copy of /etc/apt/sources.list.d/debian.sources with \"Types: deb-src\") as root." >&2
  fi
  if [ ${#missing[@]} -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  fi
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
needs_deb_src "${1:-}" && write_deb_src
apt-get update -qq
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  # For the web tools recommends stay out: chromium would otherwise bring a printing system along.
  extra=()
  [ "${1:-}" = "web" ] && extra=(--no-install-recommends)
  apt-get install -y -qq "${extra[@]}" "${missing[@]}"
fi
web_libraries "${1:-}"
