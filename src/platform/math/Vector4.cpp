/*
 * Normalises and interpolates four-component vectors, with w taking part like the other
 * components.
 */
#include "platform/math/Vector4.h"

namespace hitch::platform {

Vector4 Vector4::normalized() const {
    float mag = magnitude();
    return mag > 1e-5f ? *this / mag : zero();
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}

}  // namespace hitch::platform
