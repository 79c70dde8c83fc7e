#pragma once
#include <string>

namespace hitch::platform {

/// An OpenGL ES 3.0 context without any display or surface (EGL surfaceless platform,
/// Mesa's software renderer on servers). Rendering goes to framebuffer objects.
class EglContext {
public:
    enum class Api { GLES3, DesktopCore33 };
    /// Throws std::runtime_error with the reason when no such context can be made.
    /// DesktopCore33 makes an OpenGL 3.3 core context instead (the fallback path of desktops).
    explicit EglContext(Api api = Api::GLES3);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    void MakeCurrent();
    const std::string& Description() const { return description_; }

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::string description_;
};

}  // namespace hitch::platform
