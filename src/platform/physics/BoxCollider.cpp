/*
 * Builds a Bullet box from the size and scale, and answers closest-point and volume queries from
 * the half extents saved at that moment. Setters only mark the shape dirty, so those answers
 * change when CreateShape runs again.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"

namespace hitch::platform {

void BoxCollider::SetCenter(Vector3 center) {
    center_ = center;
    MarkShapeDirty();
}

void BoxCollider::SetSize(Vector3 size) {
    size_ = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 s) {
    // A mirrored scale must not give negative extents: size 2 at scale -3 becomes a half extent of
    // 3.
    halfExtents_ = {size_.x * std::fabs(s.x) * 0.5f, size_.y * std::fabs(s.y) * 0.5f,
                    size_.z * std::fabs(s.z) * 0.5f};
    // Bullet keeps the margin inside a box; keep it below a fifth of the thinnest side.
    float thinnest = std::min(halfExtents_.x, std::min(halfExtents_.y, halfExtents_.z));
    auto box = std::make_unique<btBoxShape>(ToBt(halfExtents_));
    // A smallest half extent of 0.05 gives a margin of 0.01; one of 1 would give 0.2 and is capped
    // at 0.04.
    box->setMargin(std::min(0.04f, std::max(thinnest * 0.2f, 1e-4f)));
    return box;
}

Vector3 BoxCollider::ClosestPointInShape(Vector3 p) const {
    return {std::clamp(p.x, -halfExtents_.x, halfExtents_.x),
            std::clamp(p.y, -halfExtents_.y, halfExtents_.y),
            std::clamp(p.z, -halfExtents_.z, halfExtents_.z)};
}

float BoxCollider::Volume() const {
    // Each factor is half a side, hence the 8.
    return 8.0f * halfExtents_.x * halfExtents_.y * halfExtents_.z;
}

}  // namespace hitch::platform
