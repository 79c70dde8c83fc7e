/*
 * Counts down the truck's hit points as collision events arrive from truck and trailer. Both
 * events lead to one handler, which filters out contacts that must not count, takes a point and
 * fires the damage event, followed by the crash event when no points are left. OnUpdate runs down
 * the immunity time that the handler checks first. Attaching resets the points, the timer and the
 * list of spent props.
 */
#include "vehicle/CarHealth.h"

#include <algorithm>

#include "data/TruckSetting.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/physics/Rigidbody.h"
#include "runtime/UniqueIdGenerator.h"
#include "runtime/events/OnCarCrashedEventArgs.h"
#include "runtime/events/OnCarGetCollisionDamageEventArgs.h"
#include "runtime/events/OnTrailerCollisionEventArgs.h"
#include "runtime/events/OnTruckCollisionEventArgs.h"
#include "scene/ElementInteractiveItem.h"
#include "scene/ElementInteractiveItemGroup.h"
#include "services/ReportEventSystem.h"
#include "vehicle/CarEntity.h"

namespace hitch {

int CarHealth::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void CarHealth::OnComponentAttach() {
    SpecificLightweightComponent<CarEntity>::OnComponentAttach();
    const auto& collision = OwnerTyped()->CarSetting()->CollisionParameter();
    hp = collision.InitialHp();
    // Immunity also runs from the moment of attach, so contacts while the truck is being placed
    // cost nothing.
    canGetCollisionDamageTimer = collision.CollisionDamageInterval();
    propsThatCostAPoint.clear();
    // A negative value cast to size_t would ask for a huge reserve, hence the floor of 0.
    propsThatCostAPoint.reserve(static_cast<size_t>(std::max(hp, 0)));
    platform::EventService* events = platform::Events();
    truckCollision =
        events->Listen(OnTruckCollisionEventArgs::UniqueId(), {this, &CarHealth::OnTruckTrailerCollision});
    trailerCollision =
        events->Listen(OnTrailerCollisionEventArgs::UniqueId(), {this, &CarHealth::OnTruckTrailerCollision});
}

void CarHealth::OnComponentDetach() {
    SpecificLightweightComponent<CarEntity>::OnComponentDetach();
    Unsubscribe();
}

void CarHealth::Unsubscribe() {
    truckCollision.Reset();
    trailerCollision.Reset();
}

platform::GameObject* CarHealth::PropOf(platform::GameObject* other) {
    // Climbs from the touched object to its parents, so a hit on a plain child piece is charged to
    // the prop that holds it.
    for (platform::Transform* t = other ? other->GetTransform() : nullptr; t; t = t->Parent()) {
        platform::GameObject* go = t->GetGameObject();
        if (go->GetComponent<ElementInteractiveItem>() || go->GetComponent<ElementInteractiveItemGroup>())
            return go;
    }
    return nullptr;
}

void CarHealth::OnUpdate(float elapseSeconds, float) {
    if (canGetCollisionDamageTimer > 0) canGetCollisionDamageTimer -= elapseSeconds;
}

void CarHealth::OnTruckTrailerCollision(void*, platform::EventArgs& e) {
    if (canGetCollisionDamageTimer > 0) return;
    const auto* collision = dynamic_cast<const OnCarCollisionEventArgs*>(&e);
    if (!collision) return;
    if (IsHarmlessLayer(collision->GameLayerIndex())) return;
    const auto& parameter = OwnerTyped()->CarSetting()->CollisionParameter();
    // Leaves before the prop is noted or the timer restarted: a gentle nudge does not use up a
    // prop's one point.
    if (collision->RelativeSpeed() < parameter.DecreaseHealthMinCollisionSpeed()) return;
    platform::GameObject* prop = PropOf(collision->OtherGameObject());
    if (prop) {
        // A repeated contact with a spent prop also leaves the timer alone, so it gives no fresh
        // immunity.
        for (const auto& spent : propsThatCostAPoint)
            if (spent.Get() == prop) return;
        propsThatCostAPoint.emplace_back(prop);
    }
    hp -= 1;
    canGetCollisionDamageTimer = parameter.CollisionDamageInterval();
    if (ReportEventSystem* report = ReportEventSystem::Current())
        report->ReportCarHit(OwnerTyped()->GetTransform()->Position());
    platform::EventService* events = platform::Events();
    // Carries the points left. Starting from 3, three counted hits report 2, 1 and 0, and the
    // crash event follows the last.
    events->Fire(this, OnCarGetCollisionDamageEventArgs::Create(hp));
    if (hp > 0) return;
    events->Fire(this, OnCarCrashedEventArgs::Create());
    // No more collisions are heard after the crash, so it is announced once per attach.
    Unsubscribe();
}

}  // namespace hitch
