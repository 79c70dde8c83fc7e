#pragma once
#include "camera/RaceNormalCameraControllerBase.h"
#include "platform/framework/EventService.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {
class OrbitalFollow;
}

namespace hitch {

/// Swings the follow camera to the side of a turn: while the wheel is turned the camera keeps
/// its heading in the world and the truck turns away under it, up to the largest deviation;
/// with the wheel centred the heading bias decays back to behind the truck.
class RaceNormalFollowCameraBiasController final : public RaceNormalCameraControllerBase {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedLateUpdate() const override { return true; }
    float CurrentCameraBias() const { return currentCameraBias; }  ///< degrees
    /// Straighten state: |wheel angle| strictly below the turn-state limit.
    bool ShouldAutoStraightenCamera() const;

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnLateUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void OnSteerWheelParameterChanged(void* sender, platform::EventArgs& e);

    platform::OrbitalFollow* followCameraTransposer = nullptr;
    float currentCameraBias = 0;  ///< degrees
    platform::Vector3 currentCameraForward = platform::Vector3::forward();
    float steerWheelRotateAngle = 0;  ///< degrees
    platform::EventSubscription steerWheelChanged;
};

}  // namespace hitch
