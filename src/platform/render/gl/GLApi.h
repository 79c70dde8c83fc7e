#pragma once
// The GL entry points for the render code. Desktops load them through libepoxy (GL 3.3 core or
// GLES 3 at run time); the browser build links them to WebGL 2 as plain GLES 3 functions.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace hitch::platform::gl {

/// What the current context is, asked of the loader that made its functions available.
struct ContextInfo {
    bool gles = false;
    int version = 0;  ///< major * 10 + minor, e.g. 30 for ES 3.0
};

ContextInfo CurrentContextInfo();
bool HasExtension(const char* name);

}  // namespace hitch::platform::gl
