#pragma once

namespace hitch::platform {

/// What a virtual camera asks of the engine camera's lens.
struct LensSettings {
    float fieldOfView = 60.0f;     ///< vertical, degrees
    float nearClipPlane = 0.3f;    ///< metres
    float farClipPlane = 1000.0f;  ///< metres

    /// Component-wise linear blend; t is clamped to 0..1.
    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
};

}  // namespace hitch::platform
