/*
 * Eases the follow camera's field of view toward a resting value plus a share of the maximum
 * offset, the share being the owner's speed factor. Attaching sets the resting value at once, so
 * the easing starts from a known angle.
 */
#include "camera/RaceNormalFollowCameraFovController.h"

#include "camera/CameraBehaviourRaceNormal.h"
#include "camera/RaceNormalFollowCameraSpeedInfluenceUpdater.h"
#include "platform/math/Mathf.h"
#include "platform/vcam/VirtualCamera.h"
#include "runtime/UniqueIdGenerator.h"

namespace hitch {

using namespace platform;

int RaceNormalFollowCameraFovController::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void RaceNormalFollowCameraFovController::OnComponentAttach() {
    RaceNormalCameraControllerBase::OnComponentAttach();
    CameraBehaviourRaceNormal* behaviour = Behaviour();
    followCamera = behaviour ? behaviour->FollowCamera() : nullptr;
    if (followCamera) followCamera->SetFieldOfView(Param().FovNormal());
}

void RaceNormalFollowCameraFovController::OnLateUpdate(float elapseSeconds, float) {
    if (!followCamera || followCamera->IsDestroyed()) return;
    const auto& param = Param();
    float target = param.FovNormal();
    // Without the speed updater the target remains the resting value. With a resting value of 60,
    // a maximum offset of 10 and a factor of 0.5, the target is 65.
    if (auto* speed = GetOwnerComponent<RaceNormalFollowCameraSpeedInfluenceUpdater>(
            RaceNormalFollowCameraSpeedInfluenceUpdater::ClassId()))
        target += speed->SpeedInfluenceFactor() * param.FovOffsetMax();
    followCamera->SetFieldOfView(
        Mathf::Lerp(followCamera->FieldOfView(), target, param.FovChangeSpeed() * elapseSeconds));
}

}  // namespace hitch
