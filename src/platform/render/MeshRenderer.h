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

private:
    MeshFilter* Filter() const;

    // The mesh filter found last, good while the object's components stay the same.
    mutable MeshFilter* filter_ = nullptr;
    mutable uint32_t filterVersion_ = 0;
    mutable bool filterValid_ = false;
    // World bounds as last computed, good while the pose, the mesh and its bounds stay the same.
    mutable Bounds worldBounds_;
    mutable Bounds boundsLocal_;
    mutable const void* boundsMesh_ = nullptr;
    mutable uint64_t boundsPose_ = 0;
    mutable bool boundsValid_ = false;
};

}  // namespace hitch::platform
