#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"

namespace hitch::platform {

class FieldReader;

/// Collider from triangle data. With `convex` the collider is the convex hull of the vertices and
/// may move with a dynamic body; without, it is an exact triangle mesh for static level geometry
/// (or kinematic bodies). A triangle mesh is two-sided for contacts; rays report the face's own
/// normal even when they hit its back.
class MeshCollider : public Collider {
public:
    static void Read(MeshCollider& component, FieldReader& reader);

    ~MeshCollider() override;
    const std::shared_ptr<const CollisionMesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

    /// Resolves the mesh names used by asset files ("sharedMesh": "name"); set by the module that
    /// owns meshes. Without one, asset files must give the triangles inline.
    using MeshResolver = std::function<std::shared_ptr<const CollisionMesh>(const std::string& name)>;
    static void SetMeshResolver(MeshResolver resolver);
    static const MeshResolver& GetMeshResolver();

    /// Nearest triangle point (used for ClosestPoint of a triangle mesh), in the collider frame.
    Vector3 ClosestPointOnSurface(Vector3 local) const;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) override;
    Vector3 ClosestPointInShape(Vector3 local) const override;
    float Volume() const override;
    bool IsConcave() const override { return !convex_; }

private:
    friend class PhysicsWorld;
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

}  // namespace hitch::platform
