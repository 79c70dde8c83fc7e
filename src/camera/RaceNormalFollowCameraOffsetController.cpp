/*
 * Positions the follow camera and its aim point by summing three parts: a rest offset, a part from
 * the heading bias and a part from the speed factor. Bias and factor are read from sibling
 * components of the same owner on each late update, and both offsets then ease toward their sums
 * at a shared rate. Attaching puts both at rest directly.
 */
#include "camera/RaceNormalFollowCameraOffsetController.h"

#include "camera/CameraBehaviourRaceNormal.h"
#include "camera/RaceNormalFollowCameraBiasController.h"
#include "camera/RaceNormalFollowCameraSpeedInfluenceUpdater.h"
#include "platform/math/Mathf.h"
#include "platform/vcam/Composer.h"
#include "platform/vcam/OrbitalFollow.h"
#include "platform/vcam/VirtualCamera.h"
#include "runtime/UniqueIdGenerator.h"

namespace hitch {

using namespace platform;

int RaceNormalFollowCameraOffsetController::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void RaceNormalFollowCameraOffsetController::OnComponentAttach() {
    RaceNormalCameraControllerBase::OnComponentAttach();
    CameraBehaviourRaceNormal* behaviour = Behaviour();
    VirtualCamera* follow = behaviour ? behaviour->FollowCamera() : nullptr;
    followCameraTransposer = follow ? follow->GetStage<OrbitalFollow>() : nullptr;
    followCameraComposer = follow ? follow->GetStage<Composer>() : nullptr;
    if (followCameraTransposer) followCameraTransposer->SetFollowOffset(Param().FollowOffsetNormal());
    if (followCameraComposer) followCameraComposer->SetTrackedObjectOffset(Param().LookAtOffsetNormal());
}

// With a largest deviation of 40, a bias of -20 gives r = -0.5 and s = -1, so the curve is read at
// 0.5. If it returns 0.5 there, a maximum of (2, 1, 0) becomes (-1, 0.5, 0).
void RaceNormalFollowCameraOffsetController::OffsetsByBias(
    const CameraSetting::RaceNormalCameraParameter& param, float bias, Vector3& followByBias,
    Vector3& lookAtByBias) {
    const float r = bias / param.MaxAngleDeviateFromTruckForward();
    // The sign is split off so that one curve over 0..1 serves turns to both sides.
    const float s = r >= 0 ? 1.0f : -1.0f;
    const float w = param.OffsetCurveByBias().Evaluate(Mathf::Clamp01(r * s));
    const Vector3 f = param.FollowOffsetMaxByBias();
    const Vector3 l = param.LookAtOffsetMaxByBias();
    // Mirroring x alone moves the camera to the side of the bias, while height and distance change
    // equally for left and right turns.
    followByBias = {s * w * f.x, w * f.y, w * f.z};
    lookAtByBias = {s * w * l.x, w * l.y, w * l.z};
}

void RaceNormalFollowCameraOffsetController::OnLateUpdate(float elapseSeconds, float) {
    const auto& param = Param();
    Vector3 followByBias, lookAtByBias;
    if (auto* bias = GetOwnerComponent<RaceNormalFollowCameraBiasController>(
            RaceNormalFollowCameraBiasController::ClassId()))
        OffsetsByBias(param, bias->CurrentCameraBias(), followByBias, lookAtByBias);
    Vector3 followBySpeed, lookAtBySpeed;
    if (auto* speed = GetOwnerComponent<RaceNormalFollowCameraSpeedInfluenceUpdater>(
            RaceNormalFollowCameraSpeedInfluenceUpdater::ClassId())) {
        const float k = speed->SpeedInfluenceFactor();
        followBySpeed = param.FollowOffsetMaxBySpeed() * k;
        lookAtBySpeed = param.LookAtOffsetMaxBySpeed() * k;
    }
    const Vector3 followTarget = param.FollowOffsetNormal() + followByBias + followBySpeed;
    const Vector3 lookAtTarget = param.LookAtOffsetNormal() + lookAtByBias + lookAtBySpeed;
    // The clamp keeps a long frame from overshooting: at speed 5, a frame of 0.02 s moves a tenth
    // of the gap, while one of 0.3 s would give 1.5 and is cut to 1, landing exactly on the
    // target.
    const float q = Mathf::Clamp01(param.OffsetChangeSpeed() * elapseSeconds);
    // Body and aim stages are checked separately, so either can be absent while the other still
    // moves.
    if (followCameraTransposer && !followCameraTransposer->IsDestroyed()) {
        const Vector3 o = followCameraTransposer->FollowOffset();
        followCameraTransposer->SetFollowOffset(o + (followTarget - o) * q);
    }
    if (followCameraComposer && !followCameraComposer->IsDestroyed()) {
        const Vector3 o = followCameraComposer->TrackedObjectOffset();
        followCameraComposer->SetTrackedObjectOffset(o + (lookAtTarget - o) * q);
    }
}

}  // namespace hitch
