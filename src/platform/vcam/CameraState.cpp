#include "platform/vcam/CameraState.h"

#include "platform/math/Mathf.h"

namespace hitch::platform {

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    LensSettings r;
    r.fieldOfView = Mathf::Lerp(a.fieldOfView, b.fieldOfView, t);
    r.nearClipPlane = Mathf::Lerp(a.nearClipPlane, b.nearClipPlane, t);
    r.farClipPlane = Mathf::Lerp(a.farClipPlane, b.farClipPlane, t);
    return r;
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    t = Mathf::Clamp01(t);
    CameraState r;
    r.lens = LensSettings::Lerp(a.lens, b.lens, t);
    r.rawPosition = Vector3::LerpUnclamped(a.rawPosition, b.rawPosition, t);
    r.rawOrientation = Quaternion::Slerp(a.rawOrientation, b.rawOrientation, t);
    r.positionCorrection = Vector3::LerpUnclamped(a.positionCorrection, b.positionCorrection, t);
    r.orientationCorrection = Quaternion::Slerp(a.orientationCorrection, b.orientationCorrection, t);
    if (a.hasLookAt && b.hasLookAt) {
        r.referenceLookAt = Vector3::LerpUnclamped(a.referenceLookAt, b.referenceLookAt, t);
        r.hasLookAt = true;
    } else if (a.hasLookAt || b.hasLookAt) {
        r.referenceLookAt = a.hasLookAt ? a.referenceLookAt : b.referenceLookAt;
        r.hasLookAt = true;
    }
    return r;
}

}  // namespace hitch::platform
