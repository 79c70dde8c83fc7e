#pragma once
#include <span>

#include "platform/math/Vector3.h"

namespace hitch::platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point of a contact, seen from the receiving side.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;        ///< from the other collider toward this one (the way this side is pushed)
    float separation = 0;  ///< metres, negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// A contact between two colliders as delivered to OnCollisionEnter/Stay/Exit. Valid during the
/// callback only: keep values, never the record or its pointers.
class Collision {
public:
    Collision(Collider* other, Rigidbody* otherBody, Vector3 relativeVelocity, Vector3 impulse,
              std::span<const ContactPoint> contacts, bool flipped);

    /// The other collider (the first one that touched, for a body with several).
    Collider* GetCollider() const { return other_; }
    /// The other collider's body, or null for a static collider.
    Rigidbody* GetRigidbody() const { return otherBody_; }
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
    /// Velocity of the other side relative to this one, taken before the solver resolved the
    /// contact (so a hard hit reads its full approach speed). m/s.
    Vector3 RelativeVelocity() const { return relativeVelocity_; }
    /// Total impulse the solver applied to resolve the contact this step. N·s
    Vector3 Impulse() const { return impulse_; }
    int ContactCount() const { return static_cast<int>(contacts_.size()); }
    ContactPoint GetContact(int index) const;

private:
    Collider* other_;
    Rigidbody* otherBody_;
    Vector3 relativeVelocity_;
    Vector3 impulse_;
    std::span<const ContactPoint> contacts_;  // stored from side A; flipped_ turns them for side B
    bool flipped_;
};

}  // namespace hitch::platform
