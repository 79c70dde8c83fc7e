#pragma once
#include <memory>
#include <string>
#include "platform/core/Window.h"

namespace hitch::platform {

/// A resizable portrait SDL window with an OpenGL ES 3.0 context (GL 3.3 core as fallback)
/// and vsync. Mouse and touch arrive as separate pointers (SDL's mirroring is off).
class SdlWindow final : public Window {
public:
    /// Throws std::runtime_error with a readable message when no window can be opened. With a
    /// placement file the window opens where it was last closed, and is kept there on close.
    SdlWindow(const std::string& title, int logicalWidth, int logicalHeight, std::string placementPath = {});
    ~SdlWindow() override;

    void PollEvents(Application& app) override;
    void Present() override;
    int DrawableWidth() const override;
    int DrawableHeight() const override;
    float PixelScale() const override;
    bool IsHeadless() const override { return false; }
    bool HasGLContext() const override { return context_ != nullptr; }
    std::string ContextDescription() const override { return description_; }
    bool IsGLES() const override { return gles_; }

    /// F11 and Alt+Enter: fullscreen on the current display, or back to the window.
    void ToggleFullscreen();
    bool IsFullscreen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    void* context_ = nullptr;
    bool gles_ = false;
    std::string description_;
};

}  // namespace hitch::platform
