/*
 * Keeps mesh geometry on the CPU, uploads it to the render device on demand and builds the stock
 * procedural shapes. Setters replace a stream and raise the version; in-place edits count once
 * MarkChanged has run. DeviceMesh compares that version with the last uploaded one and uploads
 * again when they differ. A shape version per mesh and one shared epoch tell renderers when cached
 * bounds or draws are stale. Shapes other than the line grid go through Builder, which fixes the
 * winding, and its Finish hands vertices over before triangles because SetTriangles checks indices
 * against them.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <cmath>
#include <stdexcept>

#include "platform/math/Mathf.h"
#include "platform/render/RenderDevice.h"

namespace hitch::platform {

namespace {

/// Builds triangle lists whose winding follows a wanted outward direction, so procedural
/// shapes never come out inside-out.
struct Builder {
    // These three lists stay parallel: Vertex pushes to each one, so a single index names a
    // position, its normal and its uv.
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;

    /// Room for a shape's vertices and indices, known before it is built: one allocation per
    /// list instead of one per doubling.
    void Reserve(size_t vertices, size_t indices) {
        v.reserve(vertices);
        n.reserve(vertices);
        uv.reserve(vertices);
        idx.reserve(indices);
    }
    uint32_t Vertex(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<uint32_t>(v.size() - 1);
    }
    /// Front faces wind clockwise seen from outside: Cross(b - a, c - a) points outward.
    void Tri(uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
        const Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        // Compares a squared length, so triangles whose cross product is shorter than 1e-7 are
        // dropped. The index list can therefore end up shorter than the count passed to Reserve.
        if (face.sqrMagnitude() < 1e-14f) return;  // degenerate (sphere poles)
        // Swapping two corners reverses the cross product, so callers may pass corners in either
        // order as long as the outward direction is right.
        if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
        idx.push_back(a);
        idx.push_back(b);
        idx.push_back(c);
    }
    // Takes the outward direction from the three vertex normals, which must therefore be set
    // before the triangle is added. The smooth sides of cylinders and spheres use this form.
    void Tri(uint32_t a, uint32_t b, uint32_t c) { Tri(a, b, c, (n[a] + n[b] + n[c])); }
    /// A flat quad with its own four vertices.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
        const uint32_t i0 = Vertex(a, normal, {0, 0}), i1 = Vertex(b, normal, {0, 1});
        const uint32_t i2 = Vertex(c, normal, {1, 1}), i3 = Vertex(d, normal, {1, 0});
        Tri(i0, i1, i2, normal);
        Tri(i0, i2, i3, normal);
    }
    // Moves the lists out, so the builder is spent afterwards. Vertices go first for the range
    // check in SetTriangles, and tangents come last because they read positions, normals, uv and
    // indices.
    std::shared_ptr<Mesh> Finish(const std::string& name, bool recalcTangents = true) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(v));
        mesh->SetNormals(std::move(n));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(std::move(idx));
        if (recalcTangents) mesh->RecalculateTangents();
        return mesh;
    }
};

/// Right-hand edge direction of a face seen from outside, for face normal n and up v.
Vector3 FaceRight(Vector3 n, Vector3 up) {
    return Vector3::Cross(up, -n);
}

}  // namespace

Mesh::Mesh() {
    SetName("Mesh");
}
Mesh::Mesh(std::string name) {
    SetName(std::move(name));
}

Mesh::~Mesh() {
    ReleaseDeviceMesh();
}

// A handle is destroyed only on the device generation that made it; a handle from an earlier
// generation is just forgotten. Clearing the slot makes a second call return at once, and makes
// the next DeviceMesh call upload again.
void Mesh::ReleaseDeviceMesh() {
    if (!gpu_.handle) return;
    RenderDevice* device = RenderDevice::Current();
    if (device && gpu_.generation == device->Generation()) device->DestroyMesh(gpu_.handle);
    gpu_ = {};
}

namespace {
std::atomic<uint64_t> staticShapesEpoch{0};  // meshes are also built on loading threads
}  // namespace

uint64_t Mesh::StaticShapesEpoch() {
    // Relaxed order is enough: the counter is only compared for change and is not used to publish
    // other data between threads.
    return staticShapesEpoch.load(std::memory_order_relaxed);
}

void Mesh::NoteStaticShapeChange() {
    staticShapesEpoch.fetch_add(1, std::memory_order_relaxed);
}

void Mesh::OnDestroyRequested() {
    MarkDestroyed();
    // Called directly rather than through ShapeChanged, so the epoch moves for dynamic meshes too.
    NoteStaticShapeChange();
    RenderDevice* device = RenderDevice::Current();
    if (device && gpu_.handle && gpu_.generation == device->Generation()) device->DestroyMesh(gpu_.handle);
    gpu_ = {};
}

// The bounds follow the new positions, but index lists already set are not checked again. When
// replacing a whole mesh, set the vertices first and the triangles after. The version rises by one
// and the shape version by two, so compare them for difference, not for a step size.
void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    Changed();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    Changed();
}
void Mesh::SetTangents(std::vector<Vector4> t) {
    tangents_ = std::move(t);
    Changed();
}
void Mesh::SetUV(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Changed();
}
void Mesh::SetUV2(std::vector<Vector2> uv) {
    uv2_ = std::move(uv);
    Changed();
}
void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Changed();
}

// Gaps are filled: asking for sub-mesh 3 when one exists also makes 1 and 2, both empty. The
// topology is overwritten on each call, so line meshes must pass Lines every time. The returned
// reference dies when the sub-mesh list is later resized or cleared, and no version changes until
// MarkChanged.
std::vector<uint32_t>& Mesh::EditIndices(int subMesh, MeshTopology topology) {
    if (subMesh < 0) throw std::out_of_range("sub-mesh index must not be negative");
    if (static_cast<size_t>(subMesh) >= subMeshes_.size())
        subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes_[static_cast<size_t>(subMesh)].topology = topology;
    return subMeshes_[static_cast<size_t>(subMesh)].indices;
}

// Writes through the Edit accessors bypass the setters, so bounds and versions stay old until this
// runs. Without it DeviceMesh keeps returning the previous upload.
void Mesh::MarkChanged() {
    RecalculateBounds();
    Changed();
}

// Shrinking drops the index lists at the end; growing adds empty triangle sub-meshes.
void Mesh::SetSubMeshCount(int count) {
    if (count < 0) throw std::out_of_range("sub-mesh count must not be negative");
    subMeshes_.resize(static_cast<size_t>(count));
    Changed();
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int subMesh, MeshTopology topology) {
    if (subMesh < 0) throw std::out_of_range("sub-mesh index must not be negative");
    if (static_cast<size_t>(subMesh) >= subMeshes_.size()) {
        // Only the next free slot is made on demand: with two sub-meshes, index 2 appends one and
        // index 3 throws. EditIndices, in contrast, fills any gap.
        if (static_cast<size_t>(subMesh) == subMeshes_.size())
            subMeshes_.resize(subMeshes_.size() + 1);
        else
            throw std::out_of_range("mesh '" + Name() + "' has no sub-mesh " + std::to_string(subMesh));
    }
    // Three indices per triangle, two per line: 7 indices are refused for either topology, while 8
    // pass as four lines.
    const size_t per = topology == MeshTopology::Triangles ? 3 : 2;
    if (indices.size() % per != 0)
        throw std::invalid_argument("mesh '" + Name() + "': index count is not a multiple of " +
                                    std::to_string(per));
    for (uint32_t i : indices)
        if (i >= vertices_.size())
            throw std::out_of_range("mesh '" + Name() + "': index " + std::to_string(i) + " is past the " +
                                    std::to_string(vertices_.size()) + " vertices");
    subMeshes_[static_cast<size_t>(subMesh)] = {std::move(indices), topology};
    Changed();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // Being static, the empty list outlives the call, so a reference to it stays valid when the
    // sub-mesh is missing.
    static const std::vector<uint32_t> empty;
    if (subMesh < 0 || static_cast<size_t>(subMesh) >= subMeshes_.size()) return empty;
    return subMeshes_[static_cast<size_t>(subMesh)].indices;
}

MeshTopology Mesh::Topology(int subMesh) const {
    if (subMesh < 0 || static_cast<size_t>(subMesh) >= subMeshes_.size()) return MeshTopology::Triangles;
    return subMeshes_[static_cast<size_t>(subMesh)].topology;
}

std::vector<uint32_t> Mesh::Triangles() const {
    std::vector<uint32_t> all;
    // Indices are joined without an offset because the sub-meshes share one vertex list. The
    // result does not tell triangles from lines.
    for (const auto& s : subMeshes_) all.insert(all.end(), s.indices.begin(), s.indices.end());
    return all;
}

// The stream vectors keep their capacity, but the sub-meshes go together with their index storage.
// A device handle stays in its slot; DeviceMesh returns 0 while there are no vertices.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    uv_.clear();
    uv2_.clear();
    colors_.clear();
    subMeshes_.clear();
    bounds_ = {};
    Changed();
}

void Mesh::RecalculateBounds() {
    // Raises the shape version but not the data version, so recomputing bounds alone causes no
    // upload. It runs before the empty check, so emptying a mesh is noticed as well.
    ShapeChanged();
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (const Vector3& p : vertices_) {
        mn = Vector3::Min(mn, p);
        mx = Vector3::Max(mx, p);
    }
    bounds_.SetMinMax(mn, mx);
}

// Adds each triangle's cross product, whose length is twice the triangle's area, to its three
// corners and normalizes the sums. Vertices at the same place but with different indices are not
// merged, so hard edges stay hard. Indices are used unchecked and must lie inside the vertex list.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size());
    for (const auto& s : subMeshes_) {
        if (s.topology != MeshTopology::Triangles) continue;
        for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            const uint32_t a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
            // Area-weighted: larger faces count more.
            const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    }
    for (Vector3& v : n) v = v.normalized();
    normals_ = std::move(n);
    Changed();
}

void Mesh::RecalculateTangents() {
    const size_t count = vertices_.size();
    if (uv_.size() != count || normals_.size() != count) {
        // Without one uv and one normal per vertex there is nothing to solve, so each vertex gets
        // a fixed tangent along +x with sign 1.
        tangents_.assign(count, Vector4(1, 0, 0, 1));
        Changed();
        return;
    }
    // Sums per vertex, in a buffer the thread keeps: meshes are made by the hundred at a load.
    thread_local std::vector<Vector3> sums;
    // Zeroes what an earlier mesh left in the buffer. The first half holds tangent sums and the
    // second half bitangent sums: with 100 vertices, vertex 5 uses slots 5 and 105.
    sums.assign(count * 2, Vector3::zero());
    Vector3* tan = sums.data();
    Vector3* bit = tan + count;
    for (const auto& s : subMeshes_) {
        if (s.topology != MeshTopology::Triangles) continue;
        for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            const uint32_t a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
            const Vector3 e1 = vertices_[b] - vertices_[a], e2 = vertices_[c] - vertices_[a];
            const Vector2 d1 = uv_[b] - uv_[a], d2 = uv_[c] - uv_[a];
            const float det = d1.x * d2.y - d2.x * d1.y;
            // A triangle whose uv corners coincide or lie on a line gives no direction, and
            // dividing by its determinant would blow up.
            if (std::fabs(det) < 1e-12f) continue;
            const float r = 1.0f / det;
            // Solves e1 = t * d1.x + bt * d1.y and the same for e2. For the first triangle of
            // CreateQuad, e1 = (0,1,0), e2 = (1,1,0), d1 = (0,1) and d2 = (1,1), so det is -1, t
            // is (1,0,0) and bt is (0,1,0).
            const Vector3 t = (e1 * d2.y - e2 * d1.y) * r;
            const Vector3 bt = (e2 * d1.x - e1 * d2.x) * r;
            for (uint32_t k : {a, b, c}) {
                tan[k] += t;
                bit[k] += bt;
            }
        }
    }
    tangents_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Vector3 nn = normals_[i];
        // Removes the part of the summed tangent that lies along the normal, leaving the tangent
        // in the surface plane.
        Vector3 t = (tan[i] - nn * Vector3::Dot(nn, tan[i])).normalized();
        // The sum is zero when no usable triangle touches the vertex or when mirrored uvs cancel
        // out. Any direction across the normal will do: a horizontal one, or right when the normal
        // is nearly vertical and the cross product with up vanishes.
        if (t.sqrMagnitude() == 0)
            t = Vector3::Cross(nn, Vector3::up()).sqrMagnitude() > 1e-6f
                    ? Vector3::Cross(Vector3::up(), nn).normalized()
                    : Vector3::right();
        // Records whether Cross(normal, tangent) runs with or against the summed bitangent, so
        // mirrored uvs can be told apart. The CreateQuad triangle gives (0,-1,0) against (0,1,0),
        // hence -1.
        const float w = Vector3::Dot(Vector3::Cross(nn, t), bit[i]) < 0 ? -1.0f : 1.0f;
        tangents_[i] = Vector4(t, w);
    }
    Changed();
}

uint32_t Mesh::DeviceMesh() {
    RenderDevice* device = RenderDevice::Current();
    if (!device || vertices_.empty() || IsDestroyed()) return 0;
    // After a device change the old handle means nothing to the new device, so it is dropped
    // without DestroyMesh, and the zero handle forces a fresh upload below.
    if (gpu_.generation != device->Generation()) gpu_ = {0, device->Generation(), 0};
    if (gpu_.handle == 0 || gpu_.uploadedVersion != version_) {
        gpu_.handle = device->UploadMesh(gpu_.handle, *this);
        gpu_.uploadedVersion = version_;
    }
    return gpu_.handle;
}

// Adds up the counts of the sub-meshes before the wanted one: with 36 and 12 indices, sub-mesh 1
// starts at 36 and has 12. A missing sub-mesh gives count 0, so callers should look at the count
// first.
void Mesh::SubMeshRange(int subMesh, uint32_t& firstIndex, uint32_t& indexCount) const {
    firstIndex = 0;
    indexCount = 0;
    for (int i = 0; i < static_cast<int>(subMeshes_.size()); ++i) {
        const uint32_t n = static_cast<uint32_t>(subMeshes_[static_cast<size_t>(i)].indices.size());
        if (i == subMesh) {
            indexCount = n;
            return;
        }
        firstIndex += n;
    }
}

// ---- procedural shapes ----

std::shared_ptr<Mesh> Mesh::CreateBox(Vector3 size) {
    Builder b;
    b.Reserve(24, 36);
    const Vector3 h = size * 0.5f;
    const Vector3 normals[6] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                                Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const Vector3& n : normals) {
        // The up vector must not be parallel to the normal, or FaceRight would return zero; the
        // top and bottom faces therefore use forward.
        const Vector3 up = std::fabs(n.y) > 0.5f ? Vector3::forward() : Vector3::up();
        const Vector3 right = FaceRight(n, up);
        const Vector3 c = Vector3::Scale(n, h);
        const Vector3 u = Vector3::Scale(right, h), w = Vector3::Scale(up, h);
        // c is the face centre, u and w are half edges. For size (2,4,6) and the right face, c =
        // (1,0,0), u = (0,0,3) and w = (0,2,0), so the first corner is (1,-2,-3).
        b.Quad(c - u - w, c - u + w, c + u + w, c + u - w, n);
    }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    // One more column than segments: the seam column appears twice, with u = 0 and u = 1, so the
    // texture does not run backwards across the last segment. With 16 segments this makes 34 side
    // and 36 cap vertices.
    const size_t ring = static_cast<size_t>(segments) + 1;
    b.Reserve(ring * 2 + 2 * (ring + 1), static_cast<size_t>(segments) * 12);
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / segments;
        const float a = t * 2 * Mathf::PI;
        const Vector3 n(std::sin(a), 0, std::cos(a));
        b.Vertex(Vector3(n.x * radius, y0, n.z * radius), n, {t, 0});
        b.Vertex(Vector3(n.x * radius, y1, n.z * radius), n, {t, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Vertices alternate bottom and top, so a0 and a1 form one column and b0 and b1 the next.
        const uint32_t a0 = static_cast<uint32_t>(i * 2), a1 = a0 + 1, b0 = a0 + 2, b1 = a0 + 3;
        b.Tri(a0, a1, b1);
        b.Tri(a0, b1, b0);
    }
    // The caps get their own rim vertices because their normals point along the axis while those
    // of the side point outwards.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap ? y1 : y0;
        const Vector3 n = cap ? Vector3::up() : Vector3::down();
        const uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(b.v.size());
        for (int i = 0; i <= segments; ++i) {
            const float a = static_cast<float>(i) / segments * 2 * Mathf::PI;
            b.Vertex({std::sin(a) * radius, y, std::cos(a) * radius}, n,
                     {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
        }
        for (int i = 0; i < segments; ++i) b.Tri(centre, first + i, first + i + 1, n);
    }
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Mesh::CreateCone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    const size_t count = static_cast<size_t>(segments);
    b.Reserve(count * 3 + count + 2, count * 6);
    const Vector3 tip(0, height, 0);
    for (int i = 0; i < segments; ++i) {
        const float a0 = static_cast<float>(i) / segments * 2 * Mathf::PI;
        const float a1 = static_cast<float>(i + 1) / segments * 2 * Mathf::PI;
        const Vector3 p0(std::sin(a0) * radius, 0, std::cos(a0) * radius);
        const Vector3 p1(std::sin(a1) * radius, 0, std::cos(a1) * radius);
        Vector3 n = Vector3::Cross(p1 - p0, tip - p0).normalized();
        const Vector3 mid = (p0 + p1) * 0.5f;
        // Compares the normal with the direction from the axis to the middle of the base edge and
        // flips it if it points inwards. Tri then winds the face by this normal.
        if (Vector3::Dot(n, Vector3(mid.x, 0, mid.z)) < 0) n = -n;
        const uint32_t i0 = b.Vertex(p0, n, {0, 0}), i1 = b.Vertex(p1, n, {1, 0}),
                       i2 = b.Vertex(tip, n, {0.5f, 1});
        b.Tri(i0, i1, i2, n);
    }
    const uint32_t centre = b.Vertex({0, 0, 0}, Vector3::down(), {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = static_cast<float>(i) / segments * 2 * Mathf::PI;
        b.Vertex({std::sin(a) * radius, 0, std::cos(a) * radius}, Vector3::down(),
                 {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
    }
    for (int i = 0; i < segments; ++i) b.Tri(centre, first + i, first + i + 1, Vector3::down());
    return b.Finish("Cone");
}

namespace {

/// Latitude-longitude sphere; the two hemispheres are pulled apart by `stretch` (capsules).
std::shared_ptr<Mesh> Sphere(const std::string& name, float radius, int segments, int rings, float stretch) {
    segments = std::max(3, segments);
    rings = std::max(2, rings + (rings % 2));  // even, so a ring sits on the equator
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        const float polar = v * Mathf::PI;  // 0 at the bottom
        const float y = -std::cos(polar), ring = std::sin(polar);
        // Rows below the equator move down and rows above it move up. The equator row stays at 0
        // here and is split in two below when there is a stretch.
        const float offset = r < rings / 2 ? -stretch : (r > rings / 2 ? stretch : 0);
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float a = u * 2 * Mathf::PI;
            const Vector3 n(std::sin(a) * ring, y, std::cos(a) * ring);
            b.Vertex(n * radius + Vector3(0, offset, 0), n, {u, v});
        }
        if (r == rings / 2 && stretch > 0) {
            // The equator appears twice so the straight middle gets its own band.
            for (int s = 0; s <= segments; ++s) {
                // Lowers the equator row just written, which is the last segments + 1 vertices;
                // the loop after it adds the upper copy. Both copies share the same v, so
                // RecalculateTangents skips the band between them and takes its tangents from the
                // hemispheres.
                b.v[b.v.size() - 1 - s].y -= stretch;
            }
            for (int s = 0; s <= segments; ++s) {
                const float u = static_cast<float>(s) / segments;
                const float a = u * 2 * Mathf::PI;
                const Vector3 n(std::sin(a), 0, std::cos(a));
                b.Vertex(n * radius + Vector3(0, stretch, 0), n, {u, v});
            }
        }
    }
    // Counted from the vertices because a stretched shape has one row more than rings + 1. A
    // capsule with 16 segments has 10 rings and thus 12 rows of 17 vertices.
    const int rowCount = static_cast<int>(b.v.size()) / (segments + 1);
    for (int r = 0; r + 1 < rowCount; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = static_cast<uint32_t>(r * (segments + 1) + s);
            const uint32_t c = a + static_cast<uint32_t>(segments + 1);
            b.Tri(a, c, c + 1);
            b.Tri(a, c + 1, a + 1);
        }
    return b.Finish(name);
}

}  // namespace

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings) {
    return Sphere("Sphere", radius, segments, rings, 0);
}

std::shared_ptr<Mesh> Mesh::CreateCapsule(float radius, float height, int segments) {
    // Half the length of the straight middle: radius 0.5 and height 2 give 0.5, which puts the top
    // at y = 1. A height below twice the radius gives 0, so the result is a plain sphere of that
    // radius.
    const float stretch = std::max(0.0f, height * 0.5f - radius);
    return Sphere("Capsule", radius, segments, segments / 2 + 2, stretch);
}

std::shared_ptr<Mesh> Mesh::CreatePlane(float width, float depth, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    Builder b;
    const size_t side = static_cast<size_t>(subdivisions);
    b.Reserve((side + 1) * (side + 1), side * side * 6);
    for (int z = 0; z <= subdivisions; ++z)
        for (int x = 0; x <= subdivisions; ++x) {
            const float u = static_cast<float>(x) / subdivisions, v = static_cast<float>(z) / subdivisions;
            b.Vertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::up(), {u, v});
        }
    const uint32_t row = static_cast<uint32_t>(subdivisions + 1);
    for (int z = 0; z < subdivisions; ++z)
        for (int x = 0; x < subdivisions; ++x) {
            // With 2 subdivisions a row has 3 vertices, so cell (1,1) starts at vertex 4 and uses
            // 4, 7, 8 and 5.
            const uint32_t a = static_cast<uint32_t>(z) * row + static_cast<uint32_t>(x);
            b.Tri(a, a + row, a + row + 1, Vector3::up());
            b.Tri(a, a + row + 1, a + 1, Vector3::up());
        }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Mesh::CreateGrid(float width, float depth, float spacing) {
    if (spacing <= 0) throw std::invalid_argument("grid spacing must be positive");
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    // The small addition keeps a quotient that rounding left just under a whole number from losing
    // a line. Width 10 and spacing 3 give 3 steps, with lines at x = -5, -2, 1 and 4. At least one
    // step is kept, and min then puts its line on the far edge.
    const int nx = std::max(1, static_cast<int>(std::floor(width / spacing + 1e-4f)));
    const int nz = std::max(1, static_cast<int>(std::floor(depth / spacing + 1e-4f)));
    for (int i = 0; i <= nx; ++i) {
        const float x = -width * 0.5f + std::min(width, i * spacing);
        idx.push_back(static_cast<uint32_t>(v.size()));
        v.push_back({x, 0, -depth * 0.5f});
        idx.push_back(static_cast<uint32_t>(v.size()));
        v.push_back({x, 0, depth * 0.5f});
    }
    for (int i = 0; i <= nz; ++i) {
        const float z = -depth * 0.5f + std::min(depth, i * spacing);
        idx.push_back(static_cast<uint32_t>(v.size()));
        v.push_back({-width * 0.5f, 0, z});
        idx.push_back(static_cast<uint32_t>(v.size()));
        v.push_back({width * 0.5f, 0, z});
    }
    auto mesh = std::make_shared<Mesh>("Grid");
    const size_t count = v.size();
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::vector<Vector3>(count, Vector3::up()));
    mesh->SetTriangles(std::move(idx), 0, MeshTopology::Lines);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateRoundedBox(Vector3 size, float radius, int segments) {
    segments = std::max(1, segments);
    const Vector3 h = size * 0.5f;
    // A radius above the smallest half extent would turn the inner box inside out, so it is capped
    // there.
    radius = std::max(0.0f, std::min(radius, std::min(h.x, std::min(h.y, h.z))));
    const Vector3 inner = h - Vector3::one() * radius;
    // Coordinates along an axis: the rounded band at each end, one flat cell between.
    auto coords = [&](float half, float in) {
        std::vector<float> c;
        // For half 0.5, radius 0.1 and 3 segments this gives -0.5, -0.467, -0.433, -0.4, then 0.4,
        // 0.433, 0.467, 0.5. With radius 0 the values of each group coincide, and Tri drops the
        // empty cells.
        for (int i = 0; i <= segments; ++i) c.push_back(-half + radius * (static_cast<float>(i) / segments));
        for (int i = 0; i <= segments; ++i) c.push_back(in + radius * (static_cast<float>(i) / segments));
        return c;
    };
    const std::vector<float> cx = coords(h.x, inner.x), cy = coords(h.y, inner.y), cz = coords(h.z, inner.z);
    Builder b;
    const Vector3 normals[6] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                                Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const Vector3& fn : normals) {
        // Face axes a (u) and c (v) and the fixed axis.
        const int fixed = std::fabs(fn.x) > 0.5f ? 0 : (std::fabs(fn.y) > 0.5f ? 1 : 2);
        const int ua = fixed == 0 ? 2 : 0, va = fixed == 1 ? 2 : 1;
        const std::vector<float>* axes[3] = {&cx, &cy, &cz};
        const std::vector<float>& us = *axes[ua];
        const std::vector<float>& vs = *axes[va];
        const uint32_t first = static_cast<uint32_t>(b.v.size());
        for (size_t j = 0; j < vs.size(); ++j)
            for (size_t i = 0; i < us.size(); ++i) {
                Vector3 p;
                p[fixed] = fixed == 0 ? h.x * fn.x : (fixed == 1 ? h.y * fn.y : h.z * fn.z);
                p[ua] = us[i];
                p[va] = vs[j];
                // The nearest point of the inner box; pushing out from it by the radius rounds the
                // shape. With half 0.5 and radius 0.1 the corner (0.5,0.5,0.5) has its core at 0.4
                // and lands near 0.458 on each axis, while points in the flat middle stay put.
                const Vector3 core(Mathf::Clamp(p.x, -inner.x, inner.x), Mathf::Clamp(p.y, -inner.y, inner.y),
                                   Mathf::Clamp(p.z, -inner.z, inner.z));
                Vector3 n = (p - core).normalized();
                // With radius 0 the point is its own core and has no direction, so the face normal
                // stands in.
                if (n.sqrMagnitude() == 0) n = fn;
                const Vector3 pos = radius > 0 ? core + n * radius : p;
                b.Vertex(pos, n,
                         {static_cast<float>(i) / (us.size() - 1), static_cast<float>(j) / (vs.size() - 1)});
            }
        const uint32_t row = static_cast<uint32_t>(us.size());
        for (uint32_t j = 0; j + 1 < vs.size(); ++j)
            for (uint32_t i = 0; i + 1 < row; ++i) {
                const uint32_t a = first + j * row + i;
                // The face normal is enough for the winding even on the rounded rim, because p -
                // core has the full radius along the fixed axis and the surface there still leans
                // towards fn.
                b.Tri(a, a + row, a + row + 1, fn);
                b.Tri(a, a + row + 1, a + 1, fn);
            }
    }
    return b.Finish("RoundedBox");
}

std::shared_ptr<Mesh> Mesh::CreateQuad() {
    Builder b;
    b.Reserve(4, 6);
    const Vector3 n = Vector3::back();
    b.Quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, n);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(const std::string& name) {
    // Names are matched exactly, including case, and each shape is built anew with its default
    // arguments, so callers do not share a mesh.
    if (name == "Box" || name == "Cube") return CreateBox();
    if (name == "Cylinder") return CreateCylinder();
    if (name == "Cone") return CreateCone();
    if (name == "Sphere") return CreateSphere();
    if (name == "Plane") return CreatePlane();
    if (name == "Grid") return CreateGrid();
    if (name == "RoundedBox") return CreateRoundedBox();
    if (name == "Capsule") return CreateCapsule();
    if (name == "Quad") return CreateQuad();
    return nullptr;
}

}  // namespace hitch::platform
