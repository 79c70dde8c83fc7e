#pragma once
#include <memory>
#include <string>

namespace hitch::platform {

class Texture2D;

/// Pictures of the screen, at a size multiplier.
class ScreenCapture {
public:
    /// Writes a PNG of this frame's picture once the frame has rendered. False without a
    /// render system.
    static bool CaptureScreenshot(const std::string& path, int superSize = 1);
    /// Renders the cameras now into a texture of the screen size × superSize (null without a
    /// render system).
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture(int superSize = 1);
};

}  // namespace hitch::platform
