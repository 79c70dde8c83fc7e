/*
 * Passes both requests to the current render system. A true result from the path variant means
 * that the request was handed over, not that a file has been written.
 */
#include "platform/render/ScreenCapture.h"

#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"

namespace hitch::platform {

bool ScreenCapture::CaptureScreenshot(const std::string& path, int superSize) {
    RenderSystem* system = RenderSystem::Current();
    if (!system) return false;
    system->RequestScreenshot(path, superSize);
    return true;
}

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture(int superSize) {
    RenderSystem* system = RenderSystem::Current();
    return system ? system->RenderScreenToTexture(superSize) : nullptr;
}

}  // namespace hitch::platform
