/*
 * Computes the heading bias of the follow camera from the steering wheel angle and the direction
 * of the camera target. The wheel event only stores the angle; the late update picks the
 * straighten or the turn state from it. Two values carry over between frames: the eased bias that
 * is written to the camera, and a world-space heading that the turn state measures against. Both
 * states update the two together, so a change of state continues from where the other left off.
 */
#include "camera/RaceNormalFollowCameraBiasController.h"

#include <cmath>

#include "camera/CameraBehaviourRaceNormal.h"
#include "camera/CameraTargetUpdater.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vcam/OrbitalFollow.h"
#include "platform/vcam/VirtualCamera.h"
#include "runtime/UniqueIdGenerator.h"
#include "runtime/events/OnSteerWheelParameterChanged.h"
#include "vehicle/CarEntity.h"
#include "vehicle/LevelVehicles.h"

namespace hitch {

using namespace platform;

int RaceNormalFollowCameraBiasController::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

bool RaceNormalFollowCameraBiasController::ShouldAutoStraightenCamera() const {
    return std::fabs(steerWheelRotateAngle) < Param().GetIntoTurnStateAngleLimit();
}

void RaceNormalFollowCameraBiasController::OnComponentAttach() {
    RaceNormalCameraControllerBase::OnComponentAttach();
    CarEntity* truck = LevelVehicles::Truck();
    if (!truck) return;
    // Starting from the truck's own heading makes the first measured deviation zero, in step with
    // the bias of 0.
    currentCameraForward = truck->Rigidbody()->Rotation() * Vector3::forward();
    currentCameraBias = 0;
    CameraBehaviourRaceNormal* behaviour = Behaviour();
    VirtualCamera* follow = behaviour ? behaviour->FollowCamera() : nullptr;
    followCameraTransposer = follow ? follow->GetStage<OrbitalFollow>() : nullptr;
    if (followCameraTransposer) followCameraTransposer->SetHeadingBias(0);
    steerWheelChanged =
        Events()->Listen(hitch::OnSteerWheelParameterChanged::UniqueId(),
                         {this, &RaceNormalFollowCameraBiasController::OnSteerWheelParameterChanged});
}

void RaceNormalFollowCameraBiasController::OnComponentDetach() {
    RaceNormalCameraControllerBase::OnComponentDetach();
    steerWheelChanged.Reset();
}

void RaceNormalFollowCameraBiasController::OnSteerWheelParameterChanged(void*, EventArgs& e) {
    steerWheelRotateAngle =
        static_cast<const hitch::OnSteerWheelParameterChanged&>(e).SteerWheelRotateAngle();
}

void RaceNormalFollowCameraBiasController::OnLateUpdate(float elapseSeconds, float) {
    auto* updater = GetOwnerComponent<CameraTargetUpdater>(CameraTargetUpdater::ClassId());
    const Transform* target = updater ? updater->Target() : nullptr;
    // Without a target there is no direction to measure from, so bias and stored heading wait
    // unchanged.
    if (!target) return;
    const Vector3 up = Vector3::up();
    const Vector3 forward = target->Rotation() * Vector3::forward();
    const auto& param = Param();
    if (ShouldAutoStraightenCamera()) {
        currentCameraBias =
            Mathf::Lerp(currentCameraBias, 0, param.BiasChangeSpeedStraightenState() * elapseSeconds);
        // Rebuilds the stored heading from the decayed bias. Otherwise the next turn would start
        // from the heading of the previous one and the camera would swing toward it.
        currentCameraForward = Quaternion::AngleAxis(currentCameraBias, up) * forward;
    } else {
        const float limit = param.MaxAngleDeviateFromTruckForward();
        // The stored heading stays fixed in the world while the truck rotates, so this angle grows
        // with the turn. With a limit of 30, a heading 20 degrees off is kept, while one 40
        // degrees off is cut to 30 and from then on dragged along by the truck.
        const float a = Mathf::Clamp(Vector3::SignedAngle(forward, currentCameraForward, up), -limit, limit);
        currentCameraForward = Quaternion::AngleAxis(a, up) * forward;
        // Measured again because the heading may just have been clamped; the bias eases toward
        // this angle rather than jumping to it.
        const float b = Vector3::SignedAngle(forward, currentCameraForward, up);
        currentCameraBias =
            Mathf::Lerp(currentCameraBias, b, param.BiasChangeSpeedTurnState() * elapseSeconds);
    }
    if (followCameraTransposer && !followCameraTransposer->IsDestroyed())
        followCameraTransposer->SetHeadingBias(currentCameraBias);
}

}  // namespace hitch
