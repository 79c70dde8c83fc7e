/*
 * Listens for contacts of the truck's rigid body between attach and detach, and republishes each
 * one through the event service. Listeners such as the health component then need no access to the
 * physics callbacks.
 */
#include "vehicle/CarCollisionDetector.h"

#include "platform/core/GameObject.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/physics/Collision.h"
#include "runtime/UniqueIdGenerator.h"
#include "runtime/events/OnTruckCollisionEventArgs.h"
#include "vehicle/CarEntity.h"

namespace hitch {

int CarCollisionDetector::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void CarCollisionDetector::OnComponentAttach() {
    SpecificLightweightComponent<CarEntity>::OnComponentAttach();
    RegisterOnCollisionEnterEvent(OwnerTyped()->Rigidbody(), {this, &CarCollisionDetector::OnCollisionEnter});
}

void CarCollisionDetector::OnComponentDetach() {
    SpecificLightweightComponent<CarEntity>::OnComponentDetach();
    // Names the same body and method as the registration, so that this handler is the one taken
    // off.
    UnRegisterOnCollisionEnterEvent(OwnerTyped()->Rigidbody(),
                                    {this, &CarCollisionDetector::OnCollisionEnter});
}

void CarCollisionDetector::OnCollisionEnter(platform::Rigidbody*, const platform::Collision& collision) {
    platform::GameObject* other = collision.GetGameObject();
    // A contact without a game object is reported as layer 0. The speed is the length of the whole
    // relative velocity: (3, 0, 4) gives 5, whatever the angle of the hit.
    const int layer = other ? other->Layer() : 0;
    platform::Events()->Fire(
        this, OnTruckCollisionEventArgs::Create(layer, collision.RelativeVelocity().magnitude(), other));
}

}  // namespace hitch
