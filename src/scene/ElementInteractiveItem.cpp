/*
 * Switches a prop between a held state and a loose one through ApplyFixed. Awake records the
 * body's pose and applies the start state, a vehicle entering or a direct ActiveObstacle call
 * loosens it, and a scene reset restores both state and pose.
 */
#include "scene/ElementInteractiveItem.h"

#include "platform/core/FieldReader.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace hitch {

using namespace platform;

void ElementInteractiveItem::Awake() {
    SceneElement::Awake();
    std::vector<Rigidbody*> bodies;
    if (Rigidbody* body = itemRigidbody.Get()) bodies.push_back(body);
    rigidbodiesHandle_.RecordRigidbodies(bodies);
    ApplyFixed(initialFixed);
    isActive_ = false;
}

void ElementInteractiveItem::ApplyFixed(bool fixed) {
    if (Rigidbody* body = itemRigidbody.Get()) body->SetIsKinematic(fixed);
    for (auto& collider : itemColliders)
        if (Collider* c = collider.Get()) c->SetIsTrigger(fixed);
}

void ElementInteractiveItem::OnTriggerEnter(Collider* other) {
    if (initialFixed && IsVehicle(other)) ActiveObstacle();
}

void ElementInteractiveItem::ActiveObstacle() {
    if (isActive_) return;
    isActive_ = true;
    ApplyFixed(false);
}

void ElementInteractiveItem::OnSceneReset(const std::string& sceneName) {
    if (!IsOwnScene(sceneName)) return;
    // The handle restores only placement and motion, so the kinematic and trigger flags are set
    // here; clearing isActive_ below lets the next vehicle loosen the prop again.
    ApplyFixed(initialFixed);
    isActive_ = false;
    rigidbodiesHandle_.ResetRigidbodies();
}

void ElementInteractiveItem::Read(ElementInteractiveItem& c, FieldReader& r) {
    r.Read("initialFixed", c.initialFixed);
    std::vector<Collider*> colliders;
    if (r.ReadRefList("itemColliders", colliders)) {
        c.itemColliders.clear();
        for (Collider* collider : colliders) c.itemColliders.emplace_back(collider);
    }
    r.ReadRef("itemRigidbody", c.itemRigidbody);
}

}  // namespace hitch
