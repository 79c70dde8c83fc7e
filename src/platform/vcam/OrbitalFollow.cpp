/*
 * Keeps the camera at an offset that turns with the target's heading, easing its position along
 * the axes of that turned frame. The heading and damping helpers are static and hold no state, so
 * other stages can use them. The last position and heading are kept until the target is lost.
 */
#include "platform/vcam/OrbitalFollow.h"

#include "platform/vcam/Damper.h"
#include "platform/vcam/VirtualCamera.h"

namespace hitch::platform {

Quaternion OrbitalFollow::TargetHeading(const Transform& target, Quaternion fallback) {
    const Vector3 flat = Vector3::ProjectOnPlane(target.Forward(), Vector3::up());
    // A target pointing straight up or down leaves almost nothing on the ground plane, and no
    // direction can be taken from it.
    if (flat.sqrMagnitude() < 1e-8f) return fallback;
    return Quaternion::LookRotation(flat, Vector3::up());
}

Vector3 OrbitalFollow::DampInFrame(Vector3 previous, Vector3 desired, Quaternion frame, Vector3 damping,
                                   float deltaTime) {
    // In the frame's own axes each damp time applies to sideways, up or forward movement,
    // whichever way the target faces.
    const Vector3 local = Quaternion::Inverse(frame) * (desired - previous);
    return previous + frame * Damper::Damp(local, damping, deltaTime);
}

void OrbitalFollow::MutateCameraState(CameraState& state, const VirtualCamera& camera, float deltaTime) {
    const Transform* target = camera.ResolvedFollow();
    if (!target) {
        hasPrevious_ = false;
        return;
    }
    const Quaternion heading =
        TargetHeading(*target, hasPrevious_ ? previousHeading_ : Quaternion::identity());
    const Quaternion frame = Quaternion::AngleAxis(headingBias_, Vector3::up()) * heading;
    const Vector3 desired = target->Position() + frame * followOffset_;
    const bool damp = deltaTime >= 0 && hasPrevious_;
    const Vector3 position =
        damp ? DampInFrame(previousPosition_, desired, frame, damping_, deltaTime) : desired;
    previousPosition_ = position;
    // Stored without the bias, since the bias is added again each frame and would pile up whenever
    // this heading is the fallback.
    previousHeading_ = heading;
    hasPrevious_ = true;
    state.rawPosition = position;
}

}  // namespace hitch::platform
