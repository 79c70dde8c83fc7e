#pragma once
#include "camera/RaceNormalCameraControllerBase.h"

namespace hitch::platform {
class VirtualCamera;
}

namespace hitch {

/// Widens the follow camera's field of view with the truck's speed.
class RaceNormalFollowCameraFovController final : public RaceNormalCameraControllerBase {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedLateUpdate() const override { return true; }

    void OnComponentAttach() override;
    void OnLateUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    platform::VirtualCamera* followCamera = nullptr;
};

}  // namespace hitch
