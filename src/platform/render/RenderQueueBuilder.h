#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Mesh.h"

namespace hitch::platform {

class Material;
class Mesh;
class Renderer;
struct PreparedDraws;

/// Collects the draws of visible renderers for one pass; the pipeline sorts and batches them.
class RenderQueueBuilder {
public:
    struct Record {
        uint64_t key = 0;  ///< sort key
        Mesh* mesh = nullptr;
        Material* material = nullptr;
        uint32_t matrix = 0;  ///< index into Matrices()
        int subMesh = 0;
        int sortingOrder = 0;
        int queue = 0;
        float distance = 0;  ///< metres from the camera (squared)
        bool receiveShadows = true;
        // The mesh's and the material's, copied so that sorting and drawing need not visit them.
        MeshTopology topology = MeshTopology::Triangles;
        int meshId = 0;
        uint32_t batchKey = 0;
        uint32_t firstIndex = 0, indexCount = 0;
    };

    /// Whether this is a shadow-caster pass (renderers that cast no shadow add nothing).
    bool ShadowPass() const { return shadowPass_; }
    Vector3 CameraPosition() const { return cameraPosition_; }

    void Add(Mesh* mesh, int subMesh, Material* material, const Matrix4x4& model, const Renderer& renderer);
    /// Adds a renderer's prepared draws (those this pass draws), all with its one model matrix.
    void Add(const PreparedDraws& prepared, const Renderer& renderer);

    /// Adds records made ready beforehand (a kept list's copies of a renderer's prepared draws,
    /// as Add would make them but for matrix and distance), all with one model matrix; a shadow
    /// pass takes those whose casts flag is set.
    void Add(const Record* ready, const uint8_t* casts, size_t count, const Matrix4x4& model);

    void Reset(bool shadowPass, Vector3 cameraPosition);
    std::vector<Record>& Records() { return records_; }
    const std::vector<Matrix4x4>& Matrices() const { return matrices_; }

private:
    std::vector<Record> records_;
    std::vector<Matrix4x4> matrices_;
    bool shadowPass_ = false;
    Vector3 cameraPosition_;
};

}  // namespace hitch::platform
