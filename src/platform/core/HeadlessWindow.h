#pragma once
#include "platform/core/Window.h"

namespace hitch::platform {

/// No display and no GL context: the screen is a size in pixels. Input comes from replays.
class HeadlessWindow final : public Window {
public:
    HeadlessWindow(int widthPixels, int heightPixels, float pixelScale)
        : width_(widthPixels), height_(heightPixels), scale_(pixelScale) {}
    void PollEvents(Application&) override {}
    void Present() override {}
    int DrawableWidth() const override { return width_; }
    int DrawableHeight() const override { return height_; }
    float PixelScale() const override { return scale_; }
    bool IsHeadless() const override { return true; }
    bool HasGLContext() const override { return false; }
    std::string ContextDescription() const override { return {}; }
    bool IsGLES() const override { return false; }

private:
    int width_, height_;
    float scale_;
};

}  // namespace hitch::platform
