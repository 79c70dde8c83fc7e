/*
 * Passes the trailer's physical impacts on to the game's event service. Attaching subscribes to
 * the collision-enter event of the trailer's body, and each impact is then fired as an event with
 * the other object, its layer and the impact speed.
 */
#include "vehicle/TrailerCollisionDetector.h"

#include "platform/core/GameObject.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/physics/Collision.h"
#include "runtime/UniqueIdGenerator.h"
#include "runtime/events/OnTrailerCollisionEventArgs.h"
#include "vehicle/TrailerEntity.h"

namespace hitch {

int TrailerCollisionDetector::ClassId() {
    // Drawn once, at the first call, so all instances share one id.
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void TrailerCollisionDetector::OnComponentAttach() {
    SpecificLightweightComponent<TrailerEntity>::OnComponentAttach();
    RegisterOnCollisionEnterEvent(OwnerTyped()->Rigidbody(),
                                  {this, &TrailerCollisionDetector::OnCollisionEnter});
}

void TrailerCollisionDetector::OnComponentDetach() {
    SpecificLightweightComponent<TrailerEntity>::OnComponentDetach();
    UnRegisterOnCollisionEnterEvent(OwnerTyped()->Rigidbody(),
                                    {this, &TrailerCollisionDetector::OnCollisionEnter});
}

void TrailerCollisionDetector::OnCollisionEnter(platform::Rigidbody*, const platform::Collision& collision) {
    platform::GameObject* other = collision.GetGameObject();
    // A collision without a game object is still reported, as layer 0 with a null object.
    const int layer = other ? other->Layer() : 0;
    // Only the size of the relative velocity is sent; its direction is dropped.
    platform::Events()->Fire(
        this, OnTrailerCollisionEventArgs::Create(layer, collision.RelativeVelocity().magnitude(), other));
}

}  // namespace hitch
