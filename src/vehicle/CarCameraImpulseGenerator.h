#pragma once
#include "platform/framework/EventArgs.h"
#include "platform/framework/EventSubscription.h"
#include "runtime/SpecificLightweightComponent.h"

namespace hitch {

class CarEntity;

/// Shakes the camera once for every damaging hit, through the truck's impulse source.
class CarCameraImpulseGenerator final : public SpecificLightweightComponent<CarEntity> {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    void OnCarGetCollisionDamage(void* sender, platform::EventArgs& e);

    platform::EventSubscription damaged;
};

}  // namespace hitch
