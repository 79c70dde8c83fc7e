#pragma once

namespace hitch::platform {

/// Curve of a blend between two virtual cameras. Values are the ones assets store.
enum class BlendStyle {
    Cut = 0,        ///< no blend: the new camera shows at once
    EaseInOut = 1,  ///< slow start, slow end
    EaseIn = 2,     ///< slow start, full speed at the end
    EaseOut = 3,    ///< full speed at the start, slow end
    HardIn = 4,     ///< very slow start
    HardOut = 5,    ///< very slow end
    Linear = 6,
};

/// How the brain blends into a newly live camera.
struct BlendDefinition {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.0f;  ///< seconds

    bool IsCut() const { return style == BlendStyle::Cut || time <= 0; }
    /// Weight of the incoming camera at normalised blend time t (clamped to 0..1).
    float Evaluate(float t) const;
};

}  // namespace hitch::platform
