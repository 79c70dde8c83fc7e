#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/framework/EventArgs.h"
#include "platform/framework/EventSubscription.h"
#include "runtime/SpecificLightweightComponent.h"
#include "util/GameLayers.h"

namespace hitch {

class CarEntity;

/// Hit points of the truck, shared by truck and trailer contacts. A hard enough contact
/// outside the immunity interval costs one point; losing the last one crashes the truck.
/// A prop (a cone, a barrel, a crate stack) costs at most one point in a play: once it has
/// cost one, its later contacts (it rolls against the truck, the truck pushes it on) are free.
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
    static bool IsHarmlessLayer(int layer) {
        return layer == GameLayers::kGround || layer == GameLayers::kKerb;
    }
    /// The prop a contact with `other` touched: the nearest object at or above it that is a
    /// knock-over item or a breakable group; null for anything else.
    static platform::GameObject* PropOf(platform::GameObject* other);

private:
    void OnTruckTrailerCollision(void* sender, platform::EventArgs& e);
    void Unsubscribe();

    int32_t hp = 0;
    float canGetCollisionDamageTimer = 0;  ///< seconds of immunity left
    platform::EventSubscription truckCollision;
    platform::EventSubscription trailerCollision;
    /// Props that have cost a point this play; at most one per point, so never grows past hp.
    std::vector<platform::Ref<platform::GameObject>> propsThatCostAPoint;
};

}  // namespace hitch
