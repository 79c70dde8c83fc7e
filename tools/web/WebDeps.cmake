# Points CMake's searches at the WebAssembly libraries tools/web/build-deps.sh built into its
# cache, for the web preset. After this, find_package(SDL2 CONFIG), find_package(Bullet),
# find_package(Freetype) and pkg-config's libutf8proc and libpcre2-16 find the web builds.
include_guard(GLOBAL)
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "HITCH_WEB needs the emscripten toolchain: configure with the web preset")
endif()

# The same default as build-deps.sh; -DHITCH_WEB_DEPS or the environment variable overrides it.
if(NOT HITCH_WEB_DEPS)
  if(DEFINED ENV{HITCH_WEB_DEPS})
    set(HITCH_WEB_DEPS "$ENV{HITCH_WEB_DEPS}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(HITCH_WEB_DEPS "$ENV{XDG_CACHE_HOME}/hitch-web-deps")
  else()
    set(HITCH_WEB_DEPS "$ENV{HOME}/.cache/hitch-web-deps")
  endif()
endif()
set(HITCH_WEB_DEPS "${HITCH_WEB_DEPS}" CACHE PATH "Cache of the WebAssembly libraries (tools/web/build-deps.sh)")

set(hitch_web_deps_file "${HITCH_WEB_DEPS}/emscripten-${EMSCRIPTEN_VERSION}/deps.cmake")
if(NOT EXISTS "${hitch_web_deps_file}")
  message(FATAL_ERROR "No WebAssembly libraries for emscripten ${EMSCRIPTEN_VERSION} in ${HITCH_WEB_DEPS}: "
                      "run tools/install-deps.sh web (or tools/web/build-deps.sh)")
endif()
include("${hitch_web_deps_file}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${hitch_web_deps_file}")

# The toolchain searches only below its find roots, so each prefix becomes one, ahead of
# emscripten's own sysroot: that holds an SDL2 CMake file which asks for the SDL "port",
# a download at build time.
list(PREPEND CMAKE_FIND_ROOT_PATH ${HITCH_WEB_DEPS_PREFIXES})
set(hitch_web_pkgconfig "")
foreach(prefix ${HITCH_WEB_DEPS_PREFIXES})
  list(APPEND hitch_web_pkgconfig "${prefix}/lib/pkgconfig")
endforeach()
list(JOIN hitch_web_pkgconfig ":" hitch_web_pkgconfig)
set(ENV{PKG_CONFIG_LIBDIR} "${hitch_web_pkgconfig}")
set(ENV{PKG_CONFIG_PATH} "")

# Debian's emscripten runs node with Debian's node-acorn, which a node from elsewhere
# (nodesource's, say) does not find on its own; links run emcc's JavaScript optimiser.
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=/usr/share/nodejs")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=/usr/share/nodejs")

# The desktop's float maths (glibc's sinf, cosf, atan2f, …, built by build-deps.sh), linked
# ahead of the C library's so the game and Bullet both call it: the same input then gives the
# same simulation as on the desktop (tools/web/compare-state.mjs).
# Taken from the current prefixes, never from CMake's cache: a new recipe is a new prefix.
unset(HITCH_WEB_LIBM)
foreach(prefix ${HITCH_WEB_DEPS_PREFIXES})
  if(EXISTS "${prefix}/lib/libhitchm.a")
    set(HITCH_WEB_LIBM "${prefix}/lib/libhitchm.a")
  endif()
endforeach()
if(NOT HITCH_WEB_LIBM)
  message(FATAL_ERROR "No libhitchm.a in ${hitch_web_deps_file}'s prefixes: run tools/web/build-deps.sh")
endif()

# What emscripten 3.1.6's libc++ lacks and the game's code uses, for targets to link.
add_library(hitch_web_compat INTERFACE)
target_link_libraries(hitch_web_compat INTERFACE ${HITCH_WEB_LIBM})
target_include_directories(hitch_web_compat SYSTEM INTERFACE ${CMAKE_CURRENT_LIST_DIR}/compat)
target_compile_options(hitch_web_compat INTERFACE -Wno-deprecated-experimental-coroutine)
