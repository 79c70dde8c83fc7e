/*
 * Waits for the owner's body to enter a trigger with the guide tag, fires one event and removes
 * itself. TryAddThisComponentTo is the gate that limits it to one level; attach and detach then
 * put the trigger handler on the owner's body and take it off again.
 */
#include "vehicle/CarReleaseGuideAreaDetector.h"

#include "data/GameDataSystem.h"
#include "platform/core/GameObject.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/physics/Collider.h"
#include "runtime/UniqueIdGenerator.h"
#include "runtime/events/OnCarTouchReleaseGuideAreaEventArgs.h"
#include "vehicle/CarEntity.h"

namespace hitch {

int CarReleaseGuideAreaDetector::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void CarReleaseGuideAreaDetector::TryAddThisComponentTo(CarEntity* car) {
    GameDataSystem* data = GameDataSystem::Current();
    // A missing car or missing game data also means no detector, so callers need not check either
    // first.
    if (!car || !data || data->VirtualLevel() != 1) return;
    car->AddComponent(MakeLightweightComponent<CarReleaseGuideAreaDetector>());
}

void CarReleaseGuideAreaDetector::OnComponentAttach() {
    SpecificLightweightComponent<CarEntity>::OnComponentAttach();
    RegisterOnTriggerEnterEvent(OwnerTyped()->Rigidbody(),
                                {this, &CarReleaseGuideAreaDetector::OnTriggerEnter});
}

void CarReleaseGuideAreaDetector::OnComponentDetach() {
    SpecificLightweightComponent<CarEntity>::OnComponentDetach();
    UnRegisterOnTriggerEnterEvent(OwnerTyped()->Rigidbody(),
                                  {this, &CarReleaseGuideAreaDetector::OnTriggerEnter});
}

void CarReleaseGuideAreaDetector::OnTriggerEnter(platform::Rigidbody*, platform::Collider* other) {
    // Triggers with another tag leave the detector in place, still waiting for the right one.
    if (!Available() || !other || !other->GetGameObject()->CompareTag(kReleaseGuideAreaTag)) return;
    platform::Events()->Fire(this, OnCarTouchReleaseGuideAreaEventArgs::Create());
    RemoveSelf();
}

}  // namespace hitch
