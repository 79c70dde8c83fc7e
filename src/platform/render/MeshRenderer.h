#pragma once
#include "platform/render/Renderer.h"

namespace hitch::platform {

class FieldReader;

class MeshFilter;

/// Draws the MeshFilter's mesh on the same object, sub-mesh i with material i (the last
/// material repeats when there are fewer materials than sub-meshes).
class MeshRenderer final : public Renderer {
public:
    static void Read(MeshRenderer& component, FieldReader& reader);

    MeshRenderer() = default;
    ~MeshRenderer() override;

    Bounds WorldBounds() const override;
    void Collect(RenderQueueBuilder& builder, const Camera& camera) override;
    const PreparedDraws* Prepare() const override;

private:
    MeshFilter* Filter() const;
    void Refresh() const;
    void PlaceBounds() const;

    // The mesh filter found last, good while the object's components stay the same.
    mutable MeshFilter* filter_ = nullptr;
    mutable uint32_t filterVersion_ = 0;
    mutable bool filterValid_ = false;
    // Draws as last taken, good while the materials (and their queues and shadow casting), the
    // object's components and layer, and the mesh's shape stay the same; bounds and model
    // matrix follow the pose on their own.
    mutable PreparedDraws prepared_;
    mutable const Mesh* preparedMesh_ = nullptr;
    mutable const Transform* preparedTransform_ = nullptr;  // an object keeps its transform for life
    mutable uint64_t preparedPose_ = 0;
    mutable uint64_t preparedContents_ = 0;
    mutable uint64_t preparedShapes_ = 0;
    mutable uint64_t preparedMeshShape_ = 0;
    mutable uint64_t preparedMaterialStates_ = 0;
    mutable uint32_t preparedMaterials_ = 0;
    mutable bool preparedDynamic_ = false;
    mutable bool preparedValid_ = false;
};

}  // namespace hitch::platform
