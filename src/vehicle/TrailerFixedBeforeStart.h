#pragma once
#include "platform/math/Vector3.h"
#include "runtime/SpecificLightweightComponent.h"

namespace hitch {

class TrailerEntity;

/// Keeps the trailer from turning or rolling until play starts; its position stays free, the
/// hitch holds it to the truck.
class TrailerFixedBeforeStart final : public SpecificLightweightComponent<TrailerEntity> {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedFixedUpdate() const override { return true; }
    void OnComponentAttach() override;
    void OnFixedUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    platform::Vector3 fixedRight;
};

}  // namespace hitch
