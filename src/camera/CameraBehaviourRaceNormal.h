#pragma once
#include "camera/CameraBehaviourBase.h"
#include "platform/framework/EventService.h"

namespace hitch::platform {
class MixingCamera;
class VirtualCamera;
}  // namespace hitch::platform

namespace hitch {

/// The driving camera: makes the race-normal mixing camera live, finds its "normalFollow"
/// and "lookDown" children and adds the six controllers that shape the shot. On a won level
/// it gives way to CameraBehaviourEvaluation.
class CameraBehaviourRaceNormal final : public CameraBehaviourBase {
public:
    static constexpr const char* FollowCameraName = "normalFollow";
    static constexpr const char* LookDownCameraName = "lookDown";

    bool NeedLateUpdate() const override { return true; }
    platform::MixingCamera* RaceNormalMixingCamera() const { return raceNormalMixingCamera; }
    platform::VirtualCamera* FollowCamera() const { return followCamera; }
    platform::VirtualCamera* LookDownCamera() const { return lookDownCamera; }

    /// Throws "混合相机" + name + "配置有误" when the race-normal camera is not a mixing camera.
    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    void OnLevelEvaluation(void* sender, platform::EventArgs& e);

    platform::MixingCamera* raceNormalMixingCamera = nullptr;
    platform::VirtualCamera* followCamera = nullptr;
    platform::VirtualCamera* lookDownCamera = nullptr;
    platform::EventSubscription levelEvaluation;
};

}  // namespace hitch
