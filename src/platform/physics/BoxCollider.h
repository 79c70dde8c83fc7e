#pragma once
#include "platform/physics/Collider.h"

namespace hitch::platform {

class FieldReader;

/// Box collider: `size` is the full size in local units, centred on `center`.
class BoxCollider : public Collider {
public:
    static void Read(BoxCollider& component, FieldReader& reader);

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) override;
    Vector3 ShapeCenter() const override { return center_; }
    Vector3 ClosestPointInShape(Vector3 local) const override;
    float Volume() const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();  ///< metres before scale
    Vector3 halfExtents_;            ///< scaled, as built
};

}  // namespace hitch::platform
