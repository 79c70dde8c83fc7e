#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/render/GpuSlot.h"

namespace hitch::platform {

enum class MeshTopology { Triangles, Lines };

/// Geometry: vertex streams (positions, normals, tangents, two uv sets, colours) and one index
/// list per sub-mesh, each drawn with the material of the same index. Triangles wind clockwise
/// seen from their front (left-handed world). Changes reach the device on the next draw.
class Mesh final : public Object {
public:
    Mesh();
    explicit Mesh(std::string name);
    ~Mesh() override;

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> v);
    const std::vector<Vector3>& Normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> n);
    const std::vector<Vector4>& Tangents() const { return tangents_; }
    void SetTangents(std::vector<Vector4> t);
    const std::vector<Vector2>& UV() const { return uv_; }
    void SetUV(std::vector<Vector2> uv);
    const std::vector<Vector2>& UV2() const { return uv2_; }
    void SetUV2(std::vector<Vector2> uv);
    const std::vector<Color>& Colors() const { return colors_; }
    void SetColors(std::vector<Color> c);
    int VertexCount() const { return static_cast<int>(vertices_.size()); }

    int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    /// Indices of one sub-mesh; throws std::out_of_range for a missing sub-mesh or an index
    /// past the vertex list.
    void SetTriangles(std::vector<uint32_t> indices, int subMesh = 0,
                      MeshTopology topology = MeshTopology::Triangles);
    const std::vector<uint32_t>& GetTriangles(int subMesh = 0) const;
    MeshTopology Topology(int subMesh) const;
    /// All sub-meshes' indices concatenated.
    std::vector<uint32_t> Triangles() const;
    /// Empties every stream and sub-mesh.
    void Clear();

    void RecalculateNormals();
    void RecalculateBounds();
    /// Needs normals and uv; tangents follow the uv's u direction, w is the bitangent sign.
    void RecalculateTangents();
    const Bounds& GetBounds() const { return bounds_; }
    void SetBounds(const Bounds& b) {
        bounds_ = b;
        ShapeChanged();
    }

    /// In-place access to the streams for meshes rewritten every frame (no allocation once
    /// the capacity is reached); call MarkChanged afterwards.
    std::vector<Vector3>& EditVertices() { return vertices_; }
    std::vector<Vector3>& EditNormals() { return normals_; }
    std::vector<Vector2>& EditUV() { return uv_; }
    std::vector<Color>& EditColors() { return colors_; }
    /// Indices of a sub-mesh (made when missing); not range-checked until the next upload.
    std::vector<uint32_t>& EditIndices(int subMesh = 0, MeshTopology topology = MeshTopology::Triangles);
    /// Recomputes the bounds and schedules an upload.
    void MarkChanged();

    /// Marks the mesh as rewritten often (UI, particles): uploads use streaming buffers.
    void MarkDynamic() {
        if (!dynamic_) NoteStaticShapeChange();  // from now on followed by its own version
        dynamic_ = true;
        ++shapeVersion_;
    }
    bool IsDynamic() const { return dynamic_; }
    uint64_t Version() const { return version_; }
    /// Changes with the vertices, sub-meshes or bounds (what a renderer's bounds and draws follow).
    uint64_t ShapeVersion() const { return shapeVersion_; }
    /// Changes whenever a mesh not marked dynamic changes shape or is destroyed, or a mesh
    /// filter shows another mesh: renderers' cached draws compare one number per frame instead
    /// of visiting every mesh. Dynamic meshes, rewritten every frame, are followed one by one.
    static uint64_t StaticShapesEpoch();
    static void NoteStaticShapeChange();

    /// Device mesh handle, uploading when the data changed. 0 without a device.
    uint32_t DeviceMesh();
    /// Gives the device buffers back and keeps the streams' storage: a mesh rewritten in bursts
    /// holds nothing on the device between them and allocates nothing when the next one starts.
    void ReleaseDeviceMesh();
    /// First index and index count of a sub-mesh inside the device's index buffer.
    void SubMeshRange(int subMesh, uint32_t& firstIndex, uint32_t& indexCount) const;

    // Procedural shapes for low-poly content. Faces have their own vertices (flat normals)
    // unless noted; uv covers each face 0..1.
    /// Box centred on the origin.
    static std::shared_ptr<Mesh> CreateBox(Vector3 size = Vector3::one());
    /// Upright cylinder centred on the origin; smooth sides, flat caps.
    static std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
    /// Cone with its base at y = 0 and its tip at y = height.
    static std::shared_ptr<Mesh> CreateCone(float radius = 0.5f, float height = 1.0f, int segments = 16);
    /// UV sphere, smooth normals.
    static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 16, int rings = 12);
    /// Horizontal plane facing up, centred on the origin, with subdivisions per side.
    static std::shared_ptr<Mesh> CreatePlane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
    /// Horizontal lines every `spacing` metres over width × depth (line topology).
    static std::shared_ptr<Mesh> CreateGrid(float width = 10.0f, float depth = 10.0f, float spacing = 1.0f);
    /// Box with edges rounded by `radius` in `segments` steps.
    static std::shared_ptr<Mesh> CreateRoundedBox(Vector3 size = Vector3::one(), float radius = 0.1f,
                                                  int segments = 3);
    /// Upright capsule (total height includes the caps), smooth normals.
    static std::shared_ptr<Mesh> CreateCapsule(float radius = 0.5f, float height = 2.0f, int segments = 16);
    /// A built-in shape by name: "Box"/"Cube", "Cylinder", "Cone", "Sphere", "Plane", "Grid",
    /// "RoundedBox", "Capsule", "Quad" (a 1 × 1 quad facing -z); null for an unknown name.
    static std::shared_ptr<Mesh> CreatePrimitive(const std::string& name);
    /// A 1 × 1 quad in the xy plane facing -z (towards a camera looking along +z).
    static std::shared_ptr<Mesh> CreateQuad();

protected:
    void OnDestroyRequested() override;

private:
    struct SubMesh {
        std::vector<uint32_t> indices;
        MeshTopology topology = MeshTopology::Triangles;
    };
    void Changed() {
        ++version_;
        ShapeChanged();
    }
    void ShapeChanged() {
        ++shapeVersion_;
        if (!dynamic_) NoteStaticShapeChange();
    }

    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector4> tangents_;
    std::vector<Vector2> uv_, uv2_;
    std::vector<Color> colors_;
    std::vector<SubMesh> subMeshes_;
    Bounds bounds_;
    bool dynamic_ = false;
    uint64_t version_ = 1;
    uint64_t shapeVersion_ = 1;
    GpuSlot gpu_;
};

}  // namespace hitch::platform
