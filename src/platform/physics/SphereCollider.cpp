/*
 * Keeps a sphere's centre and radius and derives from them a Bullet shape, a closest point and a
 * volume. The setters mark the shape dirty; ClosestPointInShape and Volume use BuiltScale(), while
 * WorldRadius reads the transform's current scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace hitch::platform {

namespace {
float MaxAxis(Vector3 s) {
    return std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
}
}  // namespace

void SphereCollider::SetCenter(Vector3 center) {
    center_ = center;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    MarkShapeDirty();
}

float SphereCollider::WorldRadius() const {
    return radius_ * MaxAxis(GetTransform()->LossyScale());
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 s) {
    // The floor of 1e-4 keeps a zero radius or scale from producing a sphere without size.
    return std::make_unique<btSphereShape>(std::max(radius_ * MaxAxis(s), 1e-4f));
}

Vector3 SphereCollider::ClosestPointInShape(Vector3 p) const {
    float r = radius_ * MaxAxis(BuiltScale());
    float d = p.magnitude();
    if (d <= r) return p;
    return p * (r / d);
}

float SphereCollider::Volume() const {
    float r = radius_ * MaxAxis(BuiltScale());
    return 4.18879f * r * r * r;
}

}  // namespace hitch::platform
