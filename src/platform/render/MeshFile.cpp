/*
 * Turns the JSON text of a mesh into a finished Mesh, checking first and building second. Numbers
 * reads each float array and checks its length against the stride. ReadMeshFile then holds the
 * attribute counts against the vertex count and range-checks the indices. The Mesh is created only
 * after that, so the copying loops can index the arrays without tests of their own.
 */
#include "platform/render/MeshFile.h"

#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/FieldReader.h"

namespace hitch::platform {

namespace {

// An optional member that is absent comes back empty, just like an empty array, and the caller
// treats both as not given.
std::vector<float> Numbers(FieldReader& r, const char* field, size_t stride, bool required) {
    std::vector<float> values;
    if (!r.Read(field, values)) {
        if (required) r.Fail(field, "the mesh needs this member");
        return values;
    }
    // With a stride of 3, seven numbers leave a remainder of 1 and fail. Zero numbers pass, so an
    // empty vertex list is accepted.
    if (values.size() % stride != 0)
        r.Fail(field, "expected a multiple of " + std::to_string(stride) + " numbers");
    return values;
}

}  // namespace

std::shared_ptr<Mesh> ReadMeshFile(const std::string& jsonText, const std::string& file) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(jsonText);
    } catch (const std::exception& e) {
        throw AssetError(file, "", std::string("not valid JSON: ") + e.what());
    }
    if (!json.is_object()) throw AssetError(file, "", "a mesh must be a JSON object");
    FieldReader r(json, file, "mesh");
    const std::vector<float> v = Numbers(r, "vertices", 3, true);
    const size_t count = v.size() / 3;
    // The division is exact because Numbers has checked the stride: 8 uv numbers make 4 entries
    // and fit 12 vertex numbers, which make 4 vertices.
    auto sameCount = [&](const char* field, const std::vector<float>& values, size_t stride) {
        if (!values.empty() && values.size() / stride != count)
            r.Fail(field, "expected one entry per vertex (" + std::to_string(count) + ")");
    };
    const std::vector<float> n = Numbers(r, "normals", 3, false);
    const std::vector<float> uv = Numbers(r, "uv", 2, false);
    const std::vector<float> c = Numbers(r, "colors", 4, false);
    sameCount("normals", n, 3);
    sameCount("uv", uv, 2);
    sameCount("colors", c, 4);
    // Read as signed numbers so that a negative index can be refused before the cast to unsigned.
    std::vector<int> indices;
    if (!r.Read("triangles", indices)) r.Fail("triangles", "the mesh needs this member");
    if (indices.size() % 3 != 0) r.Fail("triangles", "expected three indices per triangle");
    std::vector<uint32_t> triangles;
    triangles.reserve(indices.size());
    for (int i : indices) {
        // With 4 vertices the indices 0 to 3 pass, while -1 and 4 fail.
        if (i < 0 || static_cast<size_t>(i) >= count)
            r.Fail("triangles", "an index is outside the vertex list");
        triangles.push_back(static_cast<uint32_t>(i));
    }

    auto mesh = std::make_shared<Mesh>(AssetDatabase::FileNameWithoutExtension(file));
    std::vector<Vector3> positions(count), normals;
    for (size_t i = 0; i < count; ++i) positions[i] = {v[3 * i], v[3 * i + 1], v[3 * i + 2]};
    mesh->SetVertices(std::move(positions));
    if (!n.empty()) {
        normals.resize(count);
        for (size_t i = 0; i < count; ++i) normals[i] = {n[3 * i], n[3 * i + 1], n[3 * i + 2]};
        mesh->SetNormals(std::move(normals));
    }
    if (!uv.empty()) {
        std::vector<Vector2> uvs(count);
        for (size_t i = 0; i < count; ++i) uvs[i] = {uv[2 * i], uv[2 * i + 1]};
        mesh->SetUV(std::move(uvs));
    }
    if (!c.empty()) {
        std::vector<Color> colors(count);
        for (size_t i = 0; i < count; ++i) colors[i] = {c[4 * i], c[4 * i + 1], c[4 * i + 2], c[4 * i + 3]};
        mesh->SetColors(std::move(colors));
    }
    mesh->SetTriangles(std::move(triangles));
    // Normals missing from the file are worked out from the triangles, so this has to come after
    // SetTriangles.
    if (n.empty()) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace hitch::platform
