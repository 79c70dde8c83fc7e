/*
 * Holds a set of parts still until a vehicle enters, then releases them all together. Awake
 * records the part poses and freezes the bodies; Active and the scene reset then flip the body and
 * collider states in opposite directions, with isActive_ making repeated entries do nothing until
 * a reset.
 */
#include "scene/ElementInteractiveItemGroup.h"

#include "platform/core/FieldReader.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace hitch {

using namespace platform;

void ElementInteractiveItemGroup::Awake() {
    SceneElement::Awake();
    std::vector<Rigidbody*> bodies;
    for (auto& body : breakablePartsRigidbodies)
        if (Rigidbody* b = body.Get()) bodies.push_back(b);
    rigidbodiesHandle_.RecordRigidbodies(bodies);
    for (Rigidbody* b : bodies) b->SetIsKinematic(true);
    SetCollidersEnabled(false);
    isActive_ = false;
}

void ElementInteractiveItemGroup::SetCollidersEnabled(bool enabled) {
    for (auto& collider : breakablePartsColliders)
        if (Collider* c = collider.Get()) c->SetEnabled(enabled);
}

void ElementInteractiveItemGroup::OnTriggerEnter(Collider* other) {
    if (IsVehicle(other)) Active();
}

void ElementInteractiveItemGroup::Active() {
    // Several vehicle colliders may enter the same trigger; only the first releases the parts.
    if (isActive_) return;
    isActive_ = true;
    for (auto& body : breakablePartsRigidbodies)
        if (Rigidbody* b = body.Get()) b->SetIsKinematic(false);
    SetCollidersEnabled(true);
}

void ElementInteractiveItemGroup::OnSceneReset(const std::string& sceneName) {
    if (!IsOwnScene(sceneName)) return;
    // The handle leaves the kinematic flag alone, so the callback freezes each body after it has
    // been put back with zero velocities.
    rigidbodiesHandle_.ResetRigidbodies([](Rigidbody* body) { body->SetIsKinematic(true); });
    SetCollidersEnabled(false);
    isActive_ = false;
}

void ElementInteractiveItemGroup::Read(ElementInteractiveItemGroup& c, FieldReader& r) {
    std::vector<Collider*> colliders;
    // The old list is replaced only when the read reports success.
    if (r.ReadRefList("breakablePartsColliders", colliders)) {
        c.breakablePartsColliders.clear();
        for (Collider* collider : colliders) c.breakablePartsColliders.emplace_back(collider);
    }
    std::vector<Rigidbody*> bodies;
    if (r.ReadRefList("breakablePartsRigidbodies", bodies)) {
        c.breakablePartsRigidbodies.clear();
        for (Rigidbody* body : bodies) c.breakablePartsRigidbodies.emplace_back(body);
    }
}

}  // namespace hitch
