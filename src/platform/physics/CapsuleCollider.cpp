/*
 * Builds a Bullet capsule along one of three axes and keeps its scaled radius and half segment for
 * later queries. The setters mark the shape dirty, and CreateShape refreshes both values together,
 * so they describe the built shape rather than the latest settings.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"

namespace hitch::platform {

void CapsuleCollider::SetCenter(Vector3 center) {
    center_ = center;
    MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::fabs(height);
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int direction) {
    // Keeps the value usable as a component index in the code below.
    direction_ = std::clamp(direction, 0, 2);
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 s) {
    float axisScale = std::fabs(s[direction_]);
    // The cross-section stays round, so the larger of the two scales across the axis decides: 1
    // and 3 give 3.
    float radialScale = 0;
    for (int i = 0; i < 3; ++i)
        if (i != direction_) radialScale = std::max(radialScale, std::fabs(s[i]));
    builtRadius_ = std::max(radius_ * radialScale, 1e-4f);
    // Takes the cap off half the height: height 2 and radius 0.5 leave 0.5. Height 0.6 would give
    // -0.2, so zero makes a sphere.
    builtHalfSegment_ = std::max(height_ * axisScale * 0.5f - builtRadius_, 0.0f);
    // Bullet expects the distance between the cap centres, not the full height.
    float segment = builtHalfSegment_ * 2.0f;
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(builtRadius_, segment);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(builtRadius_, segment);
        default:
            return std::make_unique<btCapsuleShape>(builtRadius_, segment);
    }
}

Vector3 CapsuleCollider::ClosestPointInShape(Vector3 p) const {
    Vector3 onAxis;
    onAxis[direction_] = std::clamp(p[direction_], -builtHalfSegment_, builtHalfSegment_);
    Vector3 d = p - onAxis;
    float len = d.magnitude();
    // Points inside are their own closest point; this also keeps a zero length out of the
    // division.
    if (len <= builtRadius_) return p;
    return onAxis + d * (builtRadius_ / len);
}

float CapsuleCollider::Volume() const {
    float r = builtRadius_;
    // A cylinder plus the two caps, which together form one sphere (4/3 pi is about 4.18879).
    return 3.14159265f * r * r * (2.0f * builtHalfSegment_) + 4.18879f * r * r * r;
}

}  // namespace hitch::platform
