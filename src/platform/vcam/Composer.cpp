/*
 * Works out the yaw and pitch that face the look-at point and eases both toward it with Damper.
 * The angles reached last frame are the state carried over, and they count only while hasPrevious_
 * is set. Losing the target clears that flag, so the next target is faced at once instead of being
 * swung to.
 */
#include "platform/vcam/Composer.h"

#include "platform/math/Mathf.h"
#include "platform/vcam/Damper.h"
#include "platform/vcam/VirtualCamera.h"

namespace hitch::platform {

void Composer::MutateCameraState(CameraState& state, const VirtualCamera& camera, float deltaTime) {
    const Transform* target = camera.ResolvedLookAt();
    if (!target) {
        hasPrevious_ = false;
        return;
    }
    const Vector3 point = target->Position() + target->Rotation() * trackedObjectOffset_;
    state.referenceLookAt = point;
    state.hasLookAt = true;

    const Vector3 dir = point - state.rawPosition;
    const float horizontal = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    if (horizontal < 1e-5f && std::fabs(dir.y) < 1e-5f) return;  // standing on the point: keep the rotation
    // Straight above or below the point the yaw is free: keep the one we had.
    float yaw = horizontal < 1e-5f ? (hasPrevious_ ? previousYaw_ : state.rawOrientation.eulerAngles().y)
                                   : Mathf::Atan2(dir.x, dir.z) * Mathf::Rad2Deg;
    float pitch = Mathf::Atan2(-dir.y, horizontal) * Mathf::Rad2Deg;
    if (deltaTime >= 0 && hasPrevious_) {
        // DeltaAngle takes the short way round: from 170 to -170 the step to damp is +20, not
        // -340.
        yaw =
            previousYaw_ + Damper::Damp(Mathf::DeltaAngle(previousYaw_, yaw), horizontalDamping_, deltaTime);
        pitch = previousPitch_ + Damper::Damp(pitch - previousPitch_, verticalDamping_, deltaTime);
        // Adding that whole step gives 190, which folds back to -170, so the stored yaw stays
        // within -180..180.
        yaw = Mathf::Repeat(yaw + 180.0f, 360.0f) - 180.0f;
    }
    previousYaw_ = yaw;
    previousPitch_ = pitch;
    hasPrevious_ = true;
    state.rawOrientation = Quaternion::Euler(pitch, yaw, 0);
}

}  // namespace hitch::platform
