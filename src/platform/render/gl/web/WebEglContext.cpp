#include <stdexcept>

#include "platform/render/gl/EglContext.h"

// A page draws only into its canvas's WebGL context; there is no surfaceless EGL to render
// off-screen with, so headless runs in the browser use the null renderer.
namespace hitch::platform {

EglContext::EglContext(Api) {
    throw std::runtime_error("Off-screen rendering is not available in the browser build");
}

EglContext::~EglContext() = default;

void EglContext::MakeCurrent() {
    if (!display_ || !context_) throw std::runtime_error("No off-screen GL context in the browser build");
}

}  // namespace hitch::platform
