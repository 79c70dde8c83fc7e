/*
 * Places the camera at an offset from the follow target, damps that position, and then aims from
 * the damped place at the look-at point. The position and heading of the last frame carry over
 * until the target is lost, after which the camera snaps to its place.
 */
#include "platform/vcam/LookDownBody.h"

#include "platform/vcam/OrbitalFollow.h"
#include "platform/vcam/VirtualCamera.h"

namespace hitch::platform {

void LookDownBody::MutateCameraState(CameraState& state, const VirtualCamera& camera, float deltaTime) {
    const Transform* target = camera.ResolvedFollow();
    if (!target) {
        hasPrevious_ = false;
        return;
    }
    // The previous heading stands in when the target points straight up or down and has no heading
    // of its own.
    const Quaternion heading =
        bindToTargetHeading_
            ? OrbitalFollow::TargetHeading(*target, hasPrevious_ ? previousHeading_ : Quaternion::identity())
            : Quaternion::identity();
    const Vector3 targetPosition = target->Position();
    const Vector3 desired = targetPosition + heading * followOffset_;
    const bool damp = deltaTime >= 0 && hasPrevious_;
    const Vector3 position =
        damp ? OrbitalFollow::DampInFrame(previousPosition_, desired, heading, damping_, deltaTime) : desired;
    previousPosition_ = position;
    previousHeading_ = heading;
    hasPrevious_ = true;

    state.rawPosition = position;
    const Vector3 lookAt = targetPosition + heading * lookAtOffset_;
    state.referenceLookAt = lookAt;
    state.hasLookAt = true;
    // Only the position is damped, so a camera 25 metres up that lags by 2 metres tilts about 4.6
    // degrees to keep the point centred.
    const Vector3 down = lookAt - position;
    // The heading as the picture's up keeps a straight-down view well defined.
    if (down.sqrMagnitude() > 1e-8f)
        state.rawOrientation = Quaternion::LookRotation(down, heading * Vector3::forward());
}

}  // namespace hitch::platform
