#include "platform/vcam/CameraState.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace hitch::platform {

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    LensSettings r;
    r.fieldOfView = Mathf::Lerp(a.fieldOfView, b.fieldOfView, t);
    r.nearClipPlane = Mathf::Lerp(a.nearClipPlane, b.nearClipPlane, t);
    r.farClipPlane = Mathf::Lerp(a.farClipPlane, b.farClipPlane, t);
    return r;
}

namespace {

// Closer to straight up or down than this (sine of the angle), a view takes its picture's up
// from the cameras instead of the world.
constexpr float kNearVertical = 0.05f;

// Looking from `position` at `lookAt` with a level horizon; `upHint` settles a view straight
// up or down.
Quaternion Aim(Vector3 position, Vector3 lookAt, Vector3 upHint) {
    const Vector3 dir = (lookAt - position).normalized();
    const bool vertical = Vector3::Cross(dir, Vector3::up()).magnitude() < kNearVertical;
    return Quaternion::LookRotation(dir, vertical ? upHint : Vector3::up());
}

// Where a camera stands seen from its aim point: yaw and elevation in degrees, distance in m.
struct Orbit {
    float yaw = 0, elevation = 0, distance = 0;
};

Orbit OrbitOf(const CameraState& s) {
    const Vector3 v = s.rawPosition - s.referenceLookAt;
    Orbit o;
    o.distance = v.magnitude();
    const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
    o.elevation = Mathf::Atan2(v.y, horizontal) * Mathf::Rad2Deg;
    // Straight above the point the yaw is the side the picture's bottom faces.
    const Vector3 side = horizontal > kNearVertical * o.distance ? v : -(s.rawOrientation * Vector3::up());
    o.yaw = Mathf::Atan2(side.x, side.z) * Mathf::Rad2Deg;
    return o;
}

}  // namespace

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    t = Mathf::Clamp01(t);
    CameraState r;
    r.lens = LensSettings::Lerp(a.lens, b.lens, t);
    const Orbit oa = OrbitOf(a), ob = OrbitOf(b);
    if (a.hasLookAt && b.hasLookAt && oa.distance > 1e-3f && ob.distance > 1e-3f) {
        // Both aim at something: swing round the blended aim point and keep looking at it, so
        // what both cameras frame stays in the picture and the horizon stays level. What each
        // camera turns away from its aim (damping, a pan) fades from one to the other.
        const Vector3 lookAt = Vector3::LerpUnclamped(a.referenceLookAt, b.referenceLookAt, t);
        const float yaw = (oa.yaw + Mathf::DeltaAngle(oa.yaw, ob.yaw) * t) * Mathf::Deg2Rad;
        const float elevation = Mathf::Lerp(oa.elevation, ob.elevation, t) * Mathf::Deg2Rad;
        const float distance = Mathf::Lerp(oa.distance, ob.distance, t);
        r.rawPosition = lookAt + Vector3(std::cos(elevation) * std::sin(yaw), std::sin(elevation),
                                         std::cos(elevation) * std::cos(yaw)) *
                                     distance;
        const Vector3 upA = a.rawOrientation * Vector3::up(), upB = b.rawOrientation * Vector3::up();
        const Quaternion turnA =
            Quaternion::Inverse(Aim(a.rawPosition, a.referenceLookAt, upA)) * a.rawOrientation;
        const Quaternion turnB =
            Quaternion::Inverse(Aim(b.rawPosition, b.referenceLookAt, upB)) * b.rawOrientation;
        const Vector3 upHint = Quaternion::Slerp(a.rawOrientation, b.rawOrientation, t) * Vector3::up();
        r.rawOrientation = Aim(r.rawPosition, lookAt, upHint) * Quaternion::Slerp(turnA, turnB, t);
    } else {
        r.rawPosition = Vector3::LerpUnclamped(a.rawPosition, b.rawPosition, t);
        r.rawOrientation = Quaternion::Slerp(a.rawOrientation, b.rawOrientation, t);
    }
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
