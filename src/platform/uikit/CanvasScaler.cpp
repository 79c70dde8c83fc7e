/*
 * Computes pixels per canvas unit from the viewport and the reference resolution, working in log2
 * so that doubling one side and halving the other cancel out.
 */
#include "platform/uikit/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace hitch::platform {

float CanvasScaler::ComputeScaleFactor(float pixelWidth, float pixelHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (pixelWidth <= 0 || pixelHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1;
    const float logW = std::log2(pixelWidth / referenceResolution.x);
    const float logH = std::log2(pixelHeight / referenceResolution.y);
    if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(logW, logH));
    // For a 2160 × 1920 viewport and a 1080 × 1920 reference the logs are 1 and 0; a match of 0.5
    // gives 2^0.5, about 1.41, not 1.5.
    return std::exp2(Mathf::Lerp(logW, logH, matchWidthOrHeight));
}

}  // namespace hitch::platform
