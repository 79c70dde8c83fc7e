/*
 * Maps normalised blend time to the weight of the incoming camera, with one curve per style.
 */
#include "platform/vcam/BlendDefinition.h"

#include "platform/math/Mathf.h"

namespace hitch::platform {

// At t = 0.25 EaseInOut gives 0.0625 * 2.5 = 0.156 and EaseOut 0.297; Cut gives 1 even at t = 0.
float BlendDefinition::Evaluate(float t) const {
    t = Mathf::Clamp01(t);
    switch (style) {
        case BlendStyle::Cut:
            return 1.0f;
        case BlendStyle::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
        case BlendStyle::EaseIn:
            return t * t * (2.0f - t);  // Hermite with slopes 0 and 1
        case BlendStyle::EaseOut:
            return t * (1.0f + t - t * t);  // Hermite with slopes 1 and 0
        case BlendStyle::HardIn:
            return t * t * t;
        case BlendStyle::HardOut: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case BlendStyle::Linear:
            return t;
    }
    return t;
}

}  // namespace hitch::platform
