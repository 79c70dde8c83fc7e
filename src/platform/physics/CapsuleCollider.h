#pragma once
#include "platform/physics/Collider.h"

namespace hitch::platform {

class FieldReader;

/// Capsule collider: `height` is the full length including both caps, along the local axis
/// `direction` (0 = x, 1 = y, 2 = z). A height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    static void Read(CapsuleCollider& component, FieldReader& reader);

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    void SetDirection(int direction);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) override;
    Vector3 ShapeCenter() const override { return center_; }
    Vector3 ClosestPointInShape(Vector3 local) const override;
    float Volume() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;  ///< metres before scale
    float height_ = 2.0f;  ///< metres before scale
    int direction_ = 1;
    float builtRadius_ = 0.5f;       ///< scaled
    float builtHalfSegment_ = 0.5f;  ///< half the length of the core segment, scaled
};

}  // namespace hitch::platform
