/*
 * Checks mesh geometry on its own, with no app or device started. Shapes from the factory
 * functions are judged by their winding, stream lengths, sizes and index counts. Small quads
 * filled by hand have simple enough numbers to verify recalculated normals and tangents, sub-mesh
 * ranges and the rejection of bad indices.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/Mesh.h"

namespace hitch::platform::test {

namespace {

/// Every triangle of a closed convex-ish shape must face away from its centre (clockwise
/// seen from outside in our left-handed world).
void ExpectOutwardWinding(const Mesh& mesh, const std::string& name) {
    const auto& v = mesh.Vertices();
    const Vector3 centre = mesh.GetBounds().center;
    const auto tris = mesh.GetTriangles(0);
    ASSERT_FALSE(tris.empty()) << name;
    for (size_t i = 0; i < tris.size(); i += 3) {
        const Vector3 a = v[tris[i]], b = v[tris[i + 1]], c = v[tris[i + 2]];
        // The cross product of two edges points to the side the triangle faces, and mid - centre
        // points outward, so a positive dot product means it faces out.
        const Vector3 face = Vector3::Cross(b - a, c - a);
        const Vector3 mid = (a + b + c) / 3.0f;
        // The small negative limit lets triangles without area pass, whose cross product is zero.
        // A failed ASSERT leaves only this helper, so the caller still goes on to the next shape.
        ASSERT_GT(Vector3::Dot(face, mid - centre), -1e-6f) << name << " triangle " << i / 3;
    }
}

}  // namespace

TEST(MeshTest, ProceduralShapesFaceOutwardWithMatchingStreams) {
    const std::vector<std::pair<std::string, std::function<std::shared_ptr<Mesh>()>>> shapes = {
        {"Box",
         [] {
             return Mesh::CreateBox({1, 2, 3});
         }},
        {"Cylinder", [] { return Mesh::CreateCylinder(0.5f, 2, 12); }},
        {"Cone", [] { return Mesh::CreateCone(0.5f, 1, 8); }},
        {"Sphere", [] { return Mesh::CreateSphere(1, 12, 8); }},
        {"Capsule", [] { return Mesh::CreateCapsule(0.5f, 2, 12); }},
        {"RoundedBox",
         [] {
             return Mesh::CreateRoundedBox({2, 1, 1}, 0.2f, 3);
         }},
    };
    for (const auto& [name, make] : shapes) {
        auto mesh = make();
        // Normals, UVs and tangents are looked up by vertex index, so each stream needs one entry
        // per vertex.
        const size_t n = mesh->Vertices().size();
        EXPECT_EQ(mesh->Normals().size(), n) << name;
        EXPECT_EQ(mesh->UV().size(), n) << name;
        EXPECT_EQ(mesh->Tangents().size(), n) << name;
        ExpectOutwardWinding(*mesh, name);
    }
}

TEST(MeshTest, BoundsAndPlaneFacing) {
    auto box = Mesh::CreateBox({2, 4, 6});
    EXPECT_EQ(box->GetBounds().size(), Vector3(2, 4, 6));
    EXPECT_EQ(box->GetBounds().center, Vector3::zero());
    auto plane = Mesh::CreatePlane(4, 2, 3);
    // Three segments per side need four vertices per side: 4 * 4 = 16.
    EXPECT_EQ(plane->VertexCount(), 16);
    const auto& v = plane->Vertices();
    const auto& t = plane->GetTriangles();
    for (size_t i = 0; i < t.size(); i += 3)
        EXPECT_GT(Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).y, 0);  // faces up
    auto grid = Mesh::CreateGrid(4, 4, 1);
    EXPECT_EQ(grid->Topology(0), MeshTopology::Lines);
    // Each line takes two indices, so 10 lines give 20.
    EXPECT_EQ(grid->GetTriangles().size(), 20u);  // 5 + 5 lines
}

TEST(MeshTest, RecalculateNormalsAndTangentsOfAQuad) {
    Mesh mesh;
    // The first two edges are (0, 1, 0) and (1, 1, 0). Their cross product is (0, 0, -1), which is
    // the normal expected below.
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    mesh.SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    mesh.RecalculateNormals();
    for (const Vector3& n : mesh.Normals()) EXPECT_EQ(n, Vector3::back());  // clockwise seen from -z
    mesh.RecalculateTangents();
    for (const Vector4& t : mesh.Tangents()) {
        // U grows with x across this quad, so the tangent is +x. For w only the size is checked,
        // not the sign.
        EXPECT_NEAR(t.x, 1, 1e-5f);
        EXPECT_NEAR(std::fabs(t.w), 1, 1e-6f);
    }
}

TEST(MeshTest, SubMeshesAndBadIndices) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    mesh.SetSubMeshCount(2);
    mesh.SetTriangles({0, 1, 2}, 0);
    mesh.SetTriangles({0, 2, 3}, 1);
    uint32_t first = 0, count = 0;
    mesh.SubMeshRange(1, first, count);
    // The start is counted in indices, not triangles: sub-mesh 0 holds three of them.
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(count, 3u);
    // Three kinds of refusal: index 9 with only four vertices, two indices that make no whole
    // triangle, and sub-mesh 5 where two exist.
    EXPECT_THROW(mesh.SetTriangles({0, 1, 9}, 0), std::out_of_range);
    EXPECT_THROW(mesh.SetTriangles({0, 1}, 0), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles({0, 1, 2}, 5), std::out_of_range);
    // A refused call leaves the old triangles in place, so both sub-meshes still have their three
    // indices.
    EXPECT_EQ(mesh.Triangles().size(), 6u);
    // An unknown shape name gives null instead of throwing, so callers have to check the result.
    EXPECT_EQ(Mesh::CreatePrimitive("Teapot"), nullptr);
}

}  // namespace hitch::platform::test
