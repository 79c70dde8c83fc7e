#pragma once
#include "runtime/SpecificLightweightComponent.h"

namespace hitch {

class CarEntity;

/// Publishes the truck's speed for the follow camera and the level's debug display.
class CarSpeedUpdater final : public SpecificLightweightComponent<CarEntity> {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedFixedUpdate() const override { return true; }
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) override;
    float Speed() const { return speed; }

private:
    float speed = 0;  ///< m/s
};

}  // namespace hitch
