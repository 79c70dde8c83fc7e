#include "platform/vcam/Damper.h"

#include <cmath>

namespace hitch::platform {

namespace {
constexpr float kMinDampTime = 1e-4f;         // seconds; below this a damp time is no damping
const float kLogResidual = std::log(100.0f);  // 1 % left after the damp time
}  // namespace

float Damper::Damp(float initial, float dampTime, float deltaTime) {
    if (deltaTime < 0 || dampTime < kMinDampTime) return initial;
    if (deltaTime == 0) return 0;
    return initial * (1.0f - std::exp(-kLogResidual * deltaTime / dampTime));
}

Vector3 Damper::Damp(Vector3 initial, Vector3 dampTime, float deltaTime) {
    return {Damp(initial.x, dampTime.x, deltaTime), Damp(initial.y, dampTime.y, deltaTime),
            Damp(initial.z, dampTime.z, deltaTime)};
}

}  // namespace hitch::platform
