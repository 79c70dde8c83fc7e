#pragma once
#include "platform/math/Vector3.h"
#include "runtime/SpecificLightweightComponent.h"

namespace hitch {

class CarEntity;

/// Holds the truck where it was placed until play starts: it may settle and pitch on its
/// springs but not slide, turn or roll.
class CarFixedBeforeStart final : public SpecificLightweightComponent<CarEntity> {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedFixedUpdate() const override { return true; }
    void OnComponentAttach() override;
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    platform::Vector3 fixedPosition;
    platform::Vector3 fixedRight;
};

}  // namespace hitch
