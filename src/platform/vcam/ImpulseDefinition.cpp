/*
 * Computes the built-in impulse shapes from normalised time, and samples the given curve for a
 * custom one.
 */
#include "platform/vcam/ImpulseDefinition.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace hitch::platform {

float ImpulseDefinition::EvaluateShape(ImpulseShape shape, const AnimationCurve* custom, float t) {
    // Written as a negation so that a NaN time also gives 0.
    if (!(t >= 0.0f) || t >= 1.0f) return 0.0f;
    const float fade = 1.0f - t;
    switch (shape) {
        case ImpulseShape::Custom:
            return custom ? custom->Evaluate(t) : 0.0f;
        case ImpulseShape::Recoil: {
            // Peaks at t = 0.1, then settles with a small overshoot.
            const float rise = Mathf::Clamp01(t / 0.1f);
            // The cosine crosses zero at t = 1/3 and reaches -1 at t = 2/3, where fade squared
            // leaves an overshoot of about -0.11.
            return rise * rise * (3.0f - 2.0f * rise) * fade * fade * std::cos(t * 1.5f * Mathf::PI);
        }
        case ImpulseShape::Bump:
            return std::sin(t * Mathf::PI) * fade;
        case ImpulseShape::Explosion:
            return std::sin(t * 10.0f * Mathf::PI) * fade * fade;
        case ImpulseShape::Rumble:
            // Full strength until t = 0.75, then a linear fade.
            return std::sin(t * 16.0f * Mathf::PI) * Mathf::Clamp01(fade * 4.0f);
    }
    return 0.0f;
}

}  // namespace hitch::platform
