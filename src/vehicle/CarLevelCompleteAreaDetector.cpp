/*
 * Watches the triggers that the truck's body enters and announces when one lies on the
 * level-complete layer. The watch is registered on attach and taken off on detach with the same
 * body and method. After the first match the component removes itself, so one attachment reports
 * the arrival once.
 */
#include "vehicle/CarLevelCompleteAreaDetector.h"

#include "platform/core/GameObject.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/physics/Collider.h"
#include "runtime/UniqueIdGenerator.h"
#include "runtime/events/OnCarEnterLevelCompleteAreaEventArgs.h"
#include "vehicle/CarEntity.h"

namespace hitch {

int CarLevelCompleteAreaDetector::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void CarLevelCompleteAreaDetector::OnComponentAttach() {
    SpecificLightweightComponent<CarEntity>::OnComponentAttach();
    RegisterOnTriggerEnterEvent(OwnerTyped()->Rigidbody(),
                                {this, &CarLevelCompleteAreaDetector::OnTriggerEnter});
}

void CarLevelCompleteAreaDetector::OnComponentDetach() {
    SpecificLightweightComponent<CarEntity>::OnComponentDetach();
    UnRegisterOnTriggerEnterEvent(OwnerTyped()->Rigidbody(),
                                  {this, &CarLevelCompleteAreaDetector::OnTriggerEnter});
}

void CarLevelCompleteAreaDetector::OnTriggerEnter(platform::Rigidbody*, platform::Collider* other) {
    // The null check must come before the layer is read. Triggers on other layers are ignored and
    // the watch goes on.
    if (!Available() || !other || other->GetGameObject()->Layer() != kLevelCompleteLayer) return;
    platform::Events()->Fire(this, OnCarEnterLevelCompleteAreaEventArgs::Create());
    // Comes after the event, so the component is still in place while listeners run.
    RemoveSelf();
}

}  // namespace hitch
