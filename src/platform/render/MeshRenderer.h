#pragma once
#include "platform/render/Renderer.h"

namespace hitch::platform {

class MeshFilter;

/// Draws the MeshFilter's mesh on the same object, sub-mesh i with material i (the last
/// material repeats when there are fewer materials than sub-meshes).
class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    ~MeshRenderer() override;

    Bounds WorldBounds() const override;
    void Collect(RenderQueueBuilder& builder, const Camera& camera) override;

private:
    MeshFilter* Filter() const;
};

}  // namespace hitch::platform
