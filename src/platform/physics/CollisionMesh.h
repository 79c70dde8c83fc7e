#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {

/// Triangle data for mesh colliders, shared between colliders. Triangles are index triples wound
/// clockwise when seen from their front side (the engine's convention); the face normal
/// Cross(b - a, c - a) then points out of the front. The bounding-volume tree used for static
/// meshes is built once, on first use, and shared by every collider of the mesh.
class CollisionMesh {
public:
    CollisionMesh(std::string name, std::vector<Vector3> vertices, std::vector<int> triangles);
    ~CollisionMesh();
    CollisionMesh(const CollisionMesh&) = delete;
    CollisionMesh& operator=(const CollisionMesh&) = delete;

    const std::string& Name() const { return name_; }
    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<int>& Triangles() const { return triangles_; }
    int TriangleCount() const { return static_cast<int>(triangles_.size() / 3); }
    Bounds GetBounds() const { return bounds_; }

    /// A flat grid of quads on the xz plane, size × size metres, centred on the origin, facing up;
    /// `heights` (optional) raises vertex (i, j) of the (cells+1)² grid.
    static std::shared_ptr<CollisionMesh> Grid(std::string name, float size, int cells,
                                               const std::vector<float>& heights = {});

    struct BulletData;
    /// Bullet's view of the mesh (module internal).
    BulletData& Bullet() const;

private:
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    Bounds bounds_;
    mutable std::unique_ptr<BulletData> bullet_;
};

}  // namespace hitch::platform
