#pragma once
#include <functional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"

namespace hitch::platform {
class Rigidbody;
class Transform;
}  // namespace hitch::platform

namespace hitch {

/// Records a set of rigid bodies where they stand (parent and local placement) and puts them back
/// later, at rest and asleep; scene elements use it to reset knocked-over props.
class RigidbodiesHandle {
public:
    using ResetCallback = std::function<void(platform::Rigidbody*)>;

    const std::vector<platform::Ref<platform::Rigidbody>>& Rigidbodies() const { return rigidbodies; }

    /// Replaces every earlier record with `content`, in order.
    void RecordRigidbodies(const std::vector<platform::Rigidbody*>& content);
    /// Puts back every recorded body that still exists (a destroyed one is skipped): recorded
    /// parent, local position, rotation and scale, zero velocities, asleep; then `resetCallback`.
    /// A recorded parent that no longer exists leaves the body at the root of its scene.
    void ResetRigidbodies(const ResetCallback& resetCallback = {});

private:
    std::vector<platform::Ref<platform::Rigidbody>> rigidbodies;
    std::vector<platform::Vector3> originPositions;
    std::vector<platform::Quaternion> originRotations;
    std::vector<platform::Vector3> originLocalScales;
    std::vector<platform::Ref<platform::Transform>> originParents;
};

}  // namespace hitch
