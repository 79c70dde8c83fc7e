#pragma once
#include <cstdint>

#include "platform/framework/EventArgs.h"
#include "runtime/SpecificLightweightComponent.h"

namespace hitch {

class CarEntity;

/// Hit points of the truck, shared by truck and trailer contacts. A hard enough contact
/// outside the immunity interval costs one point; losing the last one crashes the truck.
class CarHealth final : public SpecificLightweightComponent<CarEntity> {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    bool NeedUpdate() const override { return true; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    int32_t Hp() const { return hp; }
    bool CanGetCollisionDamage() const { return canGetCollisionDamageTimer <= 0; }
    float CanGetCollisionDamageTimer() const { return canGetCollisionDamageTimer; }

    /// Layers whose contacts never cost health (ground, roads, kerbs).
    static bool IsHarmlessLayer(int layer) { return layer == 6 || layer == 10; }

private:
    void OnTruckTrailerCollision(void* sender, platform::EventArgs& e);
    void Unsubscribe();

    int32_t hp = 0;
    float canGetCollisionDamageTimer = 0;  ///< seconds of immunity left
    bool subscribed = false;
};

}  // namespace hitch
