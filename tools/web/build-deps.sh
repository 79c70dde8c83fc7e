#!/usr/bin/env bash
# Builds, once, the libraries the web build links and Debian ships no WebAssembly package
# for, from Debian's own source packages, with Debian's emscripten. Each library lands in its
# own prefix (static library, headers, CMake and pkg-config files), keyed by the Debian
# source version, the emscripten version and this script's recipe for it, so a prefix is
# reused exactly as long as building again would give the same result:
#   ${HITCH_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/hitch-web-deps}/emscripten-<version>/<lib>-<source version>-<recipe>/
# A prefix is complete or absent: it is installed under a temporary name and renamed last.
# The CMake file deps.cmake beside the prefixes lists the current ones for the web preset.
#   tools/web/build-deps.sh        build what is missing (jobs: HITCH_WEB_JOBS, default 2)
#   tools/web/build-deps.sh --dir  print the folder deps.cmake is written to
set -euo pipefail

# Debian's node-acorn lives in Debian's module folder, which a node from elsewhere does not search.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

for tool in emcc emcmake apt-get dpkg-source cmake ninja; do
  if ! command -v "$tool" >/dev/null; then
    echo "build-deps: $tool is missing; run tools/install-deps.sh web" >&2
    exit 1
  fi
done

em_version=$(emcc --version | sed -n '1s/.* \([0-9][0-9]*\.[0-9][0-9]*\.[0-9][0-9]*\).*/\1/p')
if [ -z "$em_version" ]; then
  echo "build-deps: cannot read the emscripten version from emcc --version" >&2
  exit 1
fi
root="${HITCH_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/hitch-web-deps}/emscripten-$em_version"
if [ "${1:-}" = "--dir" ]; then
  echo "$root"
  exit 0
fi
jobs="${HITCH_WEB_JOBS:-2}"
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$root"

# Flags every library is built with. No threads: the page then needs no cross-origin
# isolation and any static server can host it, and wasm cannot link threaded code with
# objects built without atomics, so this choice holds for the whole web build.
common_flags="-O2"
cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  "-DCMAKE_C_FLAGS_RELEASE=$common_flags -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=$common_flags -DNDEBUG"
  -DCMAKE_INSTALL_LIBDIR=lib)

# Each recipe configures from the source folder $1 into build folder $2 for prefix $3.
recipe_sdl2() {
  emcmake cmake -S "$1" -B "$2" "${cmake_common[@]}" -DCMAKE_INSTALL_PREFIX="$3" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
    -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON -DSDL_VIDEO=ON -DSDL_AUDIO=ON -DSDL_RENDER=ON \
    -DSDL_EVENTS=ON -DSDL_JOYSTICK=ON -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=ON -DSDL_FILESYSTEM=ON -DSDL_TIMERS=ON -DSDL_LOADSO=OFF -DSDL_CPUINFO=OFF \
    -DSDL_ATOMIC=OFF -DSDL_ASSEMBLY=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=ON -DSDL_DUMMYVIDEO=ON \
    -DSDL_OFFSCREEN=OFF -DSDL_CCACHE=OFF -DSDL_WERROR=OFF
}
recipe_bullet() {
  # Single precision, like Debian's own libbullet-dev; only the Bullet 2 libraries the game links.
  emcmake cmake -S "$1" -B "$2" "${cmake_common[@]}" -DCMAKE_INSTALL_PREFIX="$3" \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_EGL=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DUSE_GLUT=OFF -DBULLET2_MULTITHREADING=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=ON
}
recipe_utf8proc() {
  emcmake cmake -S "$1" -B "$2" "${cmake_common[@]}" -DCMAKE_INSTALL_PREFIX="$3" \
    -DUTF8PROC_INSTALL=ON -DUTF8PROC_ENABLE_TESTING=OFF
}
recipe_freetype() {
  # The game's fonts are plain TrueType/OpenType: no compressed, bitmap-PNG or shaped fonts.
  emcmake cmake -S "$1" -B "$2" "${cmake_common[@]}" -DCMAKE_INSTALL_PREFIX="$3" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
}
recipe_pcre2() {
  # The game matches UTF-16 text; wasm cannot run a JIT.
  emcmake cmake -S "$1" -B "$2" "${cmake_common[@]}" -DCMAKE_INSTALL_PREFIX="$3" \
    -DPCRE2_BUILD_PCRE2_8=OFF -DPCRE2_BUILD_PCRE2_16=ON -DPCRE2_BUILD_PCRE2_32=OFF \
    -DPCRE2_SUPPORT_UNICODE=ON -DPCRE2_SUPPORT_JIT=OFF -DPCRE2_BUILD_PCRE2GREP=OFF \
    -DPCRE2_BUILD_TESTS=OFF -DPCRE2_SUPPORT_LIBREADLINE=OFF -DPCRE2_SUPPORT_LIBEDIT=OFF \
    -DPCRE2_SUPPORT_LIBZ=OFF -DPCRE2_SUPPORT_LIBBZ2=OFF
}

recipe_libm() {
  # The C library's float functions the simulation calls, from the desktop's glibc, so both
  # builds compute alike (tools/web/libm/CMakeLists.txt says which and why).
  emcmake cmake -S "$here/libm" -B "$2" "${cmake_common[@]}" -DCMAKE_INSTALL_PREFIX="$3" -DGLIBC_SOURCE="$1"
}

# library name, Debian source package, the desktop -dev package whose version we match
libraries=(
  "sdl2 libsdl2 libsdl2-dev"
  "bullet bullet libbullet-dev"
  "utf8proc utf8proc libutf8proc-dev"
  "freetype freetype libfreetype-dev"
  "pcre2 pcre2 libpcre2-dev"
  "libm glibc libc6-dev"
)

# Versions to try, best first: the one the desktop build links, then what apt offers.
source_versions() {
  local source=$1 dev=$2
  dpkg-query -W -f='${source:Version}\n' "$dev" 2>/dev/null || true
  apt-cache showsrc "$source" 2>/dev/null | sed -n 's/^Version: //p' | sort -u -r -V
}

recipe_key() {
  {
    declare -f "recipe_$1"
    echo "$common_flags"
    printf '%s\n' "${cmake_common[@]}"
    # A recipe of our own is its files too.
    if [ "$1" = libm ]; then find "$here/libm" -type f | LC_ALL=C sort | xargs cat; fi
  } | sha256sum | cut -c1-10
}

# Builds library $1 from the source unpacked in $2 into the prefix $3.
build_library() {
  local lib=$1 srcdir=$2 prefix=$3 work start configured
  work=$(dirname "$srcdir")/..
  work=$(cd "$work" && pwd)
  start=$(date +%s)
  "recipe_$lib" "$srcdir" "$work/build" "$work/install" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; echo "build-deps: configuring $lib failed" >&2; return 1; }
  configured=$(date +%s)
  cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 ||
    { tail -n 60 "$work/build.log" >&2; echo "build-deps: building $lib failed" >&2; return 1; }
  cmake --install "$work/build" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; echo "build-deps: installing $lib failed" >&2; return 1; }
  # The install wrote absolute paths of the temporary prefix into its CMake and pkg-config
  # files (text only: the archives keep their sizes).
  grep -rlIF "$work/install" "$work/install" | while read -r file; do
    sed -i "s|$work/install|$prefix|g" "$file"
  done
  touch "$work/install/.complete"
  rm -rf "$prefix"
  mv "$work/install" "$prefix" || return 1
  echo "build-deps: $lib done in $(($(date +%s) - start)) s (configure $((configured - start)) s)"
}

# For each library the candidate versions are tried best first: a finished prefix is
# reused, otherwise that version's source is fetched and built. A version the mirror does
# not serve (it may lag behind the installed package) is passed over, and tried again on
# the next run.
prefixes=()
for entry in "${libraries[@]}"; do
  read -r lib source dev <<<"$entry"
  key=$(recipe_key "$lib")
  chosen=""
  for version in $(source_versions "$source" "$dev" | awk '!seen[$0]++'); do
    prefix="$root/$lib-$version-$key"
    if [ -f "$prefix/.complete" ]; then
      chosen=$prefix
      break
    fi
    work=$(mktemp -d "$root/.work-$lib-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/src"
    if ! (cd "$work/src" && apt-get source -qq "$source=$version" >/dev/null 2>&1); then
      rm -rf "$work"
      continue
    fi
    srcdir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    echo "build-deps: building $lib $version (emscripten $em_version) into $prefix"
    build_library "$lib" "$srcdir" "$prefix" || exit 1
    rm -rf "$work"
    trap - EXIT
    chosen=$prefix
    break
  done
  if [ -z "$chosen" ]; then
    echo "build-deps: apt-get source $source failed for every version; is there a deb-src entry? (tools/install-deps.sh web)" >&2
    exit 1
  fi
  prefixes+=("$chosen")
done

# What the web preset reads. Written whole, then renamed, so a configure never sees half of it.
{
  echo "# Written by tools/web/build-deps.sh: the WebAssembly library prefixes for emscripten $em_version."
  echo "set(HITCH_WEB_DEPS_PREFIXES"
  printf '  "%s"\n' "${prefixes[@]}"
  echo ")"
} >"$root/deps.cmake.tmp"
mv "$root/deps.cmake.tmp" "$root/deps.cmake"
echo "build-deps: libraries ready in $root"
