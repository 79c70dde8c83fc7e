#pragma once

namespace hitch::platform {

class Collider;
class Collision;

/// Contact and trigger callbacks. A component that inherits this interface receives them when its
/// object takes part in a contact:
/// - collisions go to the object of each side's rigid body (or the collider's own object for a
///   static collider); pairs need at least one non-kinematic body and no trigger;
/// - trigger events come from any pair where one collider is a trigger and at least one side has
///   a rigid body (kinematic ones included); they go to the object of each side's body, or to the
///   collider's own object when it has none.
/// Callbacks run after the physics step (enter, stay, exit), never from inside the solver, and are
/// delivered to components of active objects (disabled components included, so that a contact can
/// enable one). Destroyed objects receive nothing and are never reported as the other side. Stay is
/// not repeated while every body of the pair sleeps. A collider that is disabled or deactivated
/// ends its contacts with an exit after the next step; one that is destroyed ends them silently.
class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
};

}  // namespace hitch::platform
