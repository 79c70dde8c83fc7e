#include <cstring>

#include "platform/render/gl/GLApi.h"

namespace hitch::platform::gl {

// A WebGL 2 context is GLES 3.0 by definition; its version string says "OpenGL ES 3.0 (WebGL 2.0 ...)".
ContextInfo CurrentContextInfo() {
    return {true, 30};
}

// Emscripten enables every extension it knows when the context is made, and lists them here.
bool HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        // WebGL names lack the "GL_" prefix that desktop names carry.
        if (ext && (std::strcmp(ext, name) == 0 ||
                    (std::strncmp(name, "GL_", 3) == 0 && std::strcmp(ext, name + 3) == 0)))
            return true;
    }
    return false;
}

}  // namespace hitch::platform::gl
