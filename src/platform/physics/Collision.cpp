/*
 * Tells each side of a contact what it touched, with both sides reading one contact list stored
 * from side A and GetContact turning a copy of each point for side B.
 */
#include "platform/physics/Collision.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace hitch::platform {

Collision::Collision(Collider* other, Rigidbody* otherBody, Vector3 relativeVelocity, Vector3 impulse,
                     std::span<const ContactPoint> contacts, bool flipped)
    : other_(other),
      otherBody_(otherBody),
      relativeVelocity_(relativeVelocity),
      impulse_(impulse),
      contacts_(contacts),
      flipped_(flipped) {}

GameObject* Collision::GetGameObject() const {
    // The body comes first, so touching a child collider of a compound body reports the object
    // that carries the body.
    if (otherBody_) return otherBody_->GetGameObject();
    return other_ ? other_->GetGameObject() : nullptr;
}

Transform* Collision::GetTransform() const {
    GameObject* go = GetGameObject();
    return go ? go->GetTransform() : nullptr;
}

ContactPoint Collision::GetContact(int index) const {
    // The index must lie in 0 to ContactCount() - 1; the span does not check it.
    ContactPoint c = contacts_[static_cast<size_t>(index)];
    if (flipped_) {
        c.normal = -c.normal;
        std::swap(c.thisCollider, c.otherCollider);
    }
    return c;
}

Rigidbody* RaycastHit::GetRigidbody() const {
    return collider ? collider->AttachedRigidbody() : nullptr;
}

}  // namespace hitch::platform
