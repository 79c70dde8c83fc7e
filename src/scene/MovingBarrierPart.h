#pragma once
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "runtime/OnCollisionEventDispatcherBase.h"

namespace hitch::platform {
class Collision;
class Rigidbody;
class Transform;
}  // namespace hitch::platform

namespace hitch {

/// The moving part of a barrier (a bollard post, a pole arm). With a kinematic body on the
/// part, poses are reached by the physics step, so the part pushes what lies in its way
/// instead of jumping through it; without one the transform is set directly.
class MovingBarrierPart {
public:
    using ContactCallback = OnCollisionEventDispatcherBase::Callback;
    /// Takes the part and the kinematic body on its object, if any, and listens for the
    /// part's contacts.
    void Bind(platform::Transform* part, const ContactCallback& onContact);
    /// Stops listening.
    void Unbind();
    platform::Transform* Part() const { return part_.Get(); }
    platform::Rigidbody* Body() const { return body_.Get(); }

    /// Where the part should be by the next physics step.
    void MovePosition(platform::Vector3 position);
    void MoveRotation(platform::Quaternion rotation);
    /// Puts the part there at once (a reset), with no motion in between.
    void PlacePosition(platform::Vector3 position);
    void PlaceRotation(platform::Quaternion rotation);

private:
    bool Kinematic() const;
    platform::Ref<platform::Transform> part_;
    platform::Ref<platform::Rigidbody> body_;
    ContactCallback onContact_;
};

}  // namespace hitch
