/*
 * Sets up the driving shot when attached and takes it down when detached. Attaching switches the
 * rig to the race-normal camera, looks up its children by name and only then adds the controllers;
 * detaching removes those controllers by class id. A win event ends the behaviour from inside its
 * own handler, which swaps it for the evaluation behaviour on the same entity.
 */
#include "camera/CameraBehaviourRaceNormal.h"

#include "camera/CameraBehaviourEvaluation.h"
#include "camera/CameraEntity.h"
#include "camera/RaceNormalCameraMixer.h"
#include "camera/RaceNormalCameraNoiseController.h"
#include "camera/RaceNormalFollowCameraBiasController.h"
#include "camera/RaceNormalFollowCameraFovController.h"
#include "camera/RaceNormalFollowCameraOffsetController.h"
#include "camera/RaceNormalFollowCameraSpeedInfluenceUpdater.h"
#include "platform/core/GameObject.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/vcam/MixingCamera.h"
#include "platform/vcam/VirtualCamera.h"
#include "runtime/events/OnLevelEvaluationEventArgs.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

void CameraBehaviourRaceNormal::OnComponentAttach() {
    CameraBehaviourBase::OnComponentAttach();
    ownerTyped->SwitchToVirtualCamera(CameraType::RaceNormal);
    VirtualCameraBase* current = ownerTyped->CurrentVirtualCamera();
    auto* mixing = dynamic_cast<MixingCamera*>(current);
    // The cast gives null both for a camera of another type and for no current camera; in the
    // second case the message says "null" in place of a name.
    if (!mixing)
        throw GameLogicException(std::string("混合相机") +
                                 (current ? current->GetGameObject()->Name() : std::string("null")) +
                                 "配置有误");
    raceNormalMixingCamera = mixing;
    // A camera shown again from the pool still remembers the last level: a level starts with
    // its cameras at rest behind this truck instead of damping in from there.
    mixing->InvalidatePreviousState();
    // Each child forgets its old state, but only a plain VirtualCamera can be picked by name. If
    // no child bears a name, that pointer stays as it was, which is null on a new behaviour.
    for (int i = 0; i < mixing->ChildCameraCount(); ++i) {
        if (VirtualCameraBase* any = mixing->GetChildCamera(i)) any->InvalidatePreviousState();
        auto* child = dynamic_cast<VirtualCamera*>(mixing->GetChildCamera(i));
        if (!child) continue;
        const std::string& name = child->GetGameObject()->Name();
        if (name == FollowCameraName) followCamera = child;
        if (name == LookDownCameraName) lookDownCamera = child;
    }
    // The controllers come last, so the mixing camera and the named children are already set
    // should a controller ask for them while attaching.
    ownerTyped->AddComponent(MakeLightweightComponent<RaceNormalFollowCameraBiasController>());
    ownerTyped->AddComponent(MakeLightweightComponent<RaceNormalFollowCameraSpeedInfluenceUpdater>());
    ownerTyped->AddComponent(MakeLightweightComponent<RaceNormalFollowCameraOffsetController>());
    ownerTyped->AddComponent(MakeLightweightComponent<RaceNormalFollowCameraFovController>());
    ownerTyped->AddComponent(MakeLightweightComponent<RaceNormalCameraNoiseController>());
    ownerTyped->AddComponent(MakeLightweightComponent<RaceNormalCameraMixer>());
    levelEvaluation = Events()->Listen(OnLevelEvaluationEventArgs::UniqueId(),
                                       {this, &CameraBehaviourRaceNormal::OnLevelEvaluation});
}

void CameraBehaviourRaceNormal::OnComponentDetach() {
    CameraBehaviourBase::OnComponentDetach();
    levelEvaluation.Reset();
    CameraEntity* owner = ownerTyped;
    if (!owner) return;
    owner->RemoveComponent(RaceNormalFollowCameraBiasController::ClassId());
    owner->RemoveComponent(RaceNormalFollowCameraSpeedInfluenceUpdater::ClassId());
    owner->RemoveComponent(RaceNormalFollowCameraOffsetController::ClassId());
    owner->RemoveComponent(RaceNormalFollowCameraFovController::ClassId());
    owner->RemoveComponent(RaceNormalCameraNoiseController::ClassId());
    owner->RemoveComponent(RaceNormalCameraMixer::ClassId());
}

void CameraBehaviourRaceNormal::OnLevelEvaluation(void*, EventArgs& e) {
    // A lost level keeps the driving camera.
    if (!static_cast<const OnLevelEvaluationEventArgs&>(e).IsWin()) return;
    // The owner is kept in a local because RemoveSelf may end this object, so no member is touched
    // after it. The removal comes first because both behaviours share one id and the entity holds
    // one at a time.
    CameraEntity* owner = ownerTyped;
    RemoveSelf();
    owner->AddComponent(MakeLightweightComponent<CameraBehaviourEvaluation>());
}

}  // namespace hitch
