#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/vcam/LensSettings.h"

namespace hitch::platform {

/// The result of one virtual camera's update: where it stands, where it looks and its lens.
/// Noise and impulses are kept apart as corrections so that damping never feeds on the shake.
struct CameraState {
    LensSettings lens;
    Vector3 rawPosition;
    Quaternion rawOrientation;
    Vector3 positionCorrection;  ///< metres, world space
    Quaternion orientationCorrection;
    Vector3 referenceLookAt;  ///< the aim point, when hasLookAt
    bool hasLookAt = false;

    Vector3 FinalPosition() const { return rawPosition + positionCorrection; }
    Quaternion FinalOrientation() const { return rawOrientation * orientationCorrection; }

    /// Blend from a to b; t is clamped to 0..1. When both aim at a point the blend orbits the
    /// blended aim point (yaw, elevation and distance) and keeps looking at it with a level
    /// horizon; otherwise positions blend linearly and rotations by slerp. Lens linearly.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace hitch::platform
