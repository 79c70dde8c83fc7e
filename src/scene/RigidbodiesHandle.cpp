/*
 * Stores body placements in five parallel lists, where one index describes one body, and writes
 * them back on request. Recording fills the lists together; resetting walks them by index, so
 * their lengths and order must stay equal.
 */
#include "scene/RigidbodiesHandle.h"

#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace hitch {

using platform::Ref;
using platform::Rigidbody;
using platform::Transform;

void RigidbodiesHandle::RecordRigidbodies(const std::vector<Rigidbody*>& content) {
    rigidbodies.clear();
    originPositions.clear();
    originRotations.clear();
    originLocalScales.clear();
    originParents.clear();
    for (Rigidbody* body : content) {
        Transform* t = body && !body->IsDestroyed() ? body->GetTransform() : nullptr;
        // A null or destroyed body still takes a slot with default values, which keeps the indices
        // aligned; the reset skips it.
        rigidbodies.emplace_back(body);
        originPositions.push_back(t ? t->LocalPosition() : platform::Vector3());
        originRotations.push_back(t ? t->LocalRotation() : platform::Quaternion());
        originLocalScales.push_back(t ? t->LocalScale() : platform::Vector3::one());
        originParents.emplace_back(t ? t->Parent() : nullptr);
    }
}

void RigidbodiesHandle::ResetRigidbodies(const ResetCallback& resetCallback) {
    for (size_t i = 0; i < rigidbodies.size(); ++i) {
        Rigidbody* body = rigidbodies[i].Get();
        if (!body) continue;
        Transform* t = body->GetTransform();
        if (!t || t->IsDestroyed()) continue;
        // The parent comes first because the recorded scale, position and rotation are local to
        // it.
        t->SetParent(originParents[i].Get(), false);
        t->SetLocalScale(originLocalScales[i]);
        t->SetLocalPositionAndRotation(originPositions[i], originRotations[i]);
        body->SetVelocity(platform::Vector3::zero());
        body->SetAngularVelocity(platform::Vector3::zero());
        body->Sleep();
        if (resetCallback) resetCallback(body);
    }
}

}  // namespace hitch
