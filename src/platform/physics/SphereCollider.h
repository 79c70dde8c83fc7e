#pragma once
#include "platform/physics/Collider.h"

namespace hitch::platform {

class FieldReader;

/// Sphere collider. `Radius` is the collider's own value; the shape scales it by the largest
/// axis of the transform's scale (`WorldRadius`).
class SphereCollider : public Collider {
public:
    static void Read(SphereCollider& component, FieldReader& reader);

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    /// Radius in world units (scaled).
    float WorldRadius() const;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) override;
    Vector3 ShapeCenter() const override { return center_; }
    Vector3 ClosestPointInShape(Vector3 local) const override;
    float Volume() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;  ///< metres before scale
};

}  // namespace hitch::platform
