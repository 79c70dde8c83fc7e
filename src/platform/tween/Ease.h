#pragma once

namespace hitch::platform {

class AnimationCurve;

/// Easing functions of tweens. `Custom` evaluates an AnimationCurve over 0…1.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuint,
    OutQuint,
    InOutQuint,
    InBack,
    OutBack,
    InOutBack,
    Custom,
};

/// The eased progress for t in 0…1 (0 → 0 and 1 → 1; back eases overshoot between).
/// `curve` is used by Ease::Custom only (linear when null).
float EvaluateEase(Ease ease, float t, const AnimationCurve* curve = nullptr);

}  // namespace hitch::platform
