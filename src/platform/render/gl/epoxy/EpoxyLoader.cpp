/*
 * Asks libepoxy about the context current on the calling thread; 3.3 reads as 33.
 */
#include "platform/render/gl/GLApi.h"

namespace hitch::platform::gl {

ContextInfo CurrentContextInfo() {
    return {!epoxy_is_desktop_gl(), epoxy_gl_version()};
}

bool HasExtension(const char* name) {
    return epoxy_has_gl_extension(name);
}

}  // namespace hitch::platform::gl
