#pragma once
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>

#include <memory>

#include "platform/physics/CollisionMesh.h"

namespace hitch::platform {

/// Bullet's side of a CollisionMesh (module internal): the index/vertex view over the mesh's own
/// arrays and the shared bounding-volume tree.
struct CollisionMesh::BulletData {
    explicit BulletData(const CollisionMesh& mesh);
    ~BulletData();
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;  ///< null for a mesh without triangles
    std::unique_ptr<btTriangleInfoMap> edges;       ///< internal-edge data, so bodies slide over seams
};

}  // namespace hitch::platform
