#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/PhysicMaterial.h"

class btCollisionShape;
class btCollisionObject;

namespace hitch::platform {

class Collider;
class Rigidbody;
struct RaycastHit;

namespace physics_detail {
/// What the broadphase filter and the contact code know about one Bullet collision object.
struct ObjectInfo {
    Rigidbody* body = nullptr;     ///< owning body (also for a body's trigger objects)
    Collider* collider = nullptr;  ///< single-collider objects (static colliders, triggers); null for a body
    uint32_t layers = 0;           ///< bits of the layers of its colliders
    uint32_t collidesWith = 0;     ///< union of those layers' collision masks
    uint32_t serial = 0;           ///< stable identity for contact pairs
    bool trigger = false;
    bool dynamic = false;  ///< a non-kinematic body
};
uint32_t NextSerial();
}  // namespace physics_detail

/// Base of the collision shapes. A collider under an active rigid body (on its object or a child
/// object) is part of that body's compound shape; one without a body is static. Shapes follow the
/// transform's scale; `center` is in the collider's local space. Trigger colliders take part in no
/// collision response and raise trigger events instead.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Surface material; null uses PhysicMaterial::Default().
    const std::shared_ptr<PhysicMaterial>& Material() const { return material_; }
    void SetMaterial(std::shared_ptr<PhysicMaterial> material) { material_ = std::move(material); }
    const PhysicMaterial& EffectiveMaterial() const;
    /// The body this collider belongs to, or null when static (or not in the world).
    Rigidbody* AttachedRigidbody() const;

    /// World-space axis-aligned box around the collider; empty (all zero) while it is disabled.
    Bounds GetBounds() const;
    /// Point of the collider nearest to `position`, with the collider at its current pose;
    /// `position` itself when it is inside. A triangle mesh has no inside: its surface is used.
    Vector3 ClosestPoint(Vector3 position) const;
    /// Ray against this collider alone.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const;

    /// Whether it is in the physics world (enabled, active).
    bool IsInWorld() const { return registered_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformChanged() override;

protected:
    Collider();
    /// Builds the shape in the collider frame (the transform's pose moved by the scaled centre),
    /// with the transform's lossy scale baked in.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) = 0;
    /// Offset of the shape from the transform, unscaled local units.
    virtual Vector3 ShapeCenter() const { return {}; }
    /// Nearest point in the collider frame; null-shape colliders return the point.
    virtual Vector3 ClosestPointInShape(Vector3 local) const;
    /// Relative volume, for distributing a body's mass (m³).
    virtual float Volume() const;
    /// Concave shapes (triangle meshes) cannot move as part of a dynamic body.
    virtual bool IsConcave() const { return false; }
    /// Size or shape changed: rebuild before the next query or step.
    void MarkShapeDirty();
    Vector3 BuiltScale() const { return builtScale_; }
    const btCollisionShape* Shape() const { return shape_.get(); }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    bool isTrigger_ = false;
    std::shared_ptr<PhysicMaterial> material_;

    // World state, owned by PhysicsWorld.
    bool registered_ = false;
    bool shapeDirty_ = true;
    bool ownerDirty_ = true;
    bool queued_ = false;
    int registryIndex_ = -1;
    int layer_ = -1;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  ///< own object when static or a trigger of a body
    bool objectInWorld_ = false;
    Rigidbody* body_ = nullptr;
    int childIndex_ = -1;  ///< index in the body's compound, -1 otherwise
    Vector3 builtScale_ = Vector3::one();
    Vector3 localPosition_;  ///< shape frame relative to the body origin (body axes)
    Quaternion localRotation_;
    physics_detail::ObjectInfo info_;
};

}  // namespace hitch::platform
