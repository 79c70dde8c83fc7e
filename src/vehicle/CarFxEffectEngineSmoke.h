#pragma once
#include "runtime/SpecificLightweightComponent.h"

namespace hitch {

class CarEntity;

/// Engine smoke: plays when the engine starts driving, stops (letting live puffs fade) when
/// it stops; acts on changes only.
class CarFxEffectEngineSmoke final : public SpecificLightweightComponent<CarEntity> {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedUpdate() const override { return true; }
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnComponentDetach() override;

private:
    bool isEngineWorkingLastFrame = false;
};

}  // namespace hitch
