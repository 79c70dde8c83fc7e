/*
 * Turns linear progress into eased progress with one formula per case, keeping no state. The InOut
 * cases join two mirrored halves that meet at 0.5, and t is used as given, without clamping.
 */
#include "platform/tween/Ease.h"

#include "platform/math/AnimationCurve.h"

namespace hitch::platform {

namespace {
constexpr float kBack = 1.70158f;             // about 10 % overshoot
// Each half of InOutBack is scaled by 0.5, so it needs a constant that dips about 0.2 to still
// show about 0.1.
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot on each half
}  // namespace

float EvaluateEase(Ease ease, float t, const AnimationCurve* curve) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // t = 0.25 gives 0.125 and t = 0.75 gives 0.875, the same distance from either end.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = 1 - t;
            return 1 - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            const float u = 1 - t;
            return 1 - 16 * u * u * u * u * u;
        }
        case Ease::InBack:
            // Negative until t is about 0.63, which is the pull back before the move.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1;
            // Passes 1 early and settles back: t = 0.5 already gives about 1.09.
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::InOutBack: {
            const float s = kBackInOut;
            if (t < 0.5f) {
                const float u = 2 * t;
                return 0.5f * u * u * ((s + 1) * u - s);
            }
            const float u = 2 * t - 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::Custom:
            // The curve's own values decide where this starts and ends; nothing forces 0 and 1
            // here.
            return curve ? curve->Evaluate(t) : t;
    }
    return t;
}

}  // namespace hitch::platform
