#pragma once
#include "camera/RaceNormalCameraControllerBase.h"

namespace hitch::platform {
class PerlinNoise;
}

namespace hitch {

/// Shakes the follow and look-down cameras more the faster the truck goes.
class RaceNormalCameraNoiseController final : public RaceNormalCameraControllerBase {
public:
    static constexpr float GainChangeSpeed = 2;  ///< per second

    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedLateUpdate() const override { return true; }

    void OnComponentAttach() override;
    void OnLateUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    platform::PerlinNoise* noiseChannelPerlinFollow = nullptr;
    platform::PerlinNoise* noiseChannelPerlinLookDown = nullptr;
};

}  // namespace hitch
