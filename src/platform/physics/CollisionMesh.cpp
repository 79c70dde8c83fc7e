/*
 * Checks and stores triangle data, then lends it to Bullet without copying it. The constructor
 * validates the indices up front, because the Bullet view built later reads the arrays through raw
 * pointers. That view is built on the first call of Bullet() and kept with the mesh, so the mesh
 * has to outlive any shape that uses its tree. Grid generates a height-field mesh and passes
 * through the same checks.
 */
#include "platform/physics/CollisionMesh.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <stdexcept>

#include "platform/physics/CollisionMeshData.h"

namespace hitch::platform {

CollisionMesh::CollisionMesh(std::string name, std::vector<Vector3> vertices, std::vector<int> triangles)
    : name_(std::move(name)), vertices_(std::move(vertices)), triangles_(std::move(triangles)) {
    if (triangles_.size() % 3 != 0)
        throw std::invalid_argument("collision mesh '" + name_ + "': the triangle list has " +
                                    std::to_string(triangles_.size()) + " indices, not a multiple of 3");
    for (int index : triangles_)
        if (index < 0 || index >= static_cast<int>(vertices_.size()))
            throw std::invalid_argument("collision mesh '" + name_ + "': triangle index " +
                                        std::to_string(index) + " is outside the " +
                                        std::to_string(vertices_.size()) + " vertices");
    // Without vertices there is no first point to start from, so the bounds keep their default
    // value.
    if (!vertices_.empty()) {
        Vector3 mn = vertices_[0], mx = vertices_[0];
        for (Vector3 v : vertices_) {
            mn = Vector3::Min(mn, v);
            mx = Vector3::Max(mx, v);
        }
        bounds_.SetMinMax(mn, mx);
    }
}

CollisionMesh::~CollisionMesh() = default;

CollisionMesh::BulletData& CollisionMesh::Bullet() const {
    if (!bullet_) bullet_ = std::make_unique<BulletData>(*this);
    return *bullet_;
}

CollisionMesh::BulletData::BulletData(const CollisionMesh& mesh) {
    // All three pointers stay null here; callers have to test shape before using it.
    if (mesh.TriangleCount() == 0) return;
    btIndexedMesh part;
    part.m_numTriangles = mesh.TriangleCount();
    // Bullet keeps this pointer and the vertex pointer below, so neither vector may be resized or
    // freed while the view exists.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.triangles_.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh.vertices_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.vertices_.data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    array = std::make_unique<btTriangleIndexVertexArray>();
    array->addIndexedMesh(part, PHY_INTEGER);
    // The shape refers to the array by plain pointer. Members are destroyed in reverse order of
    // declaration, so the shape goes before the array.
    shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true, true);
    edges = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(shape.get(), edges.get());
}

CollisionMesh::BulletData::~BulletData() = default;

std::shared_ptr<CollisionMesh> CollisionMesh::Grid(std::string name, float size, int cells,
                                                   const std::vector<float>& heights) {
    // At least one cell, which also keeps the division for step away from zero.
    cells = std::max(cells, 1);
    int n = cells + 1;
    std::vector<Vector3> vertices;
    vertices.reserve(static_cast<size_t>(n) * n);
    float step = size / static_cast<float>(cells);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            size_t k = static_cast<size_t>(j) * n + i;
            // A height list that is short or empty leaves the remaining vertices at 0.
            float h = k < heights.size() ? heights[k] : 0.0f;
            vertices.push_back({-size * 0.5f + step * static_cast<float>(i), h,
                                -size * 0.5f + step * static_cast<float>(j)});
        }
    std::vector<int> triangles;
    triangles.reserve(static_cast<size_t>(cells) * cells * 6);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // Corners of one quad, in rows of n vertices. With cells = 2, n is 3 and the first
            // quad has a = 0, b = 1, c = 3, d = 4, giving triangles 0,3,1 and 1,3,4.
            int a = j * n + i, b = a + 1, c = a + n, d = c + 1;
            // Clockwise seen from above: Cross(v1 - v0, v2 - v0) points up.
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    return std::make_shared<CollisionMesh>(std::move(name), std::move(vertices), std::move(triangles));
}

}  // namespace hitch::platform
