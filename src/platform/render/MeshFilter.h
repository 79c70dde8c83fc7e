#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace hitch::platform {

class FieldReader;

/// Holds the mesh that the MeshRenderer on the same object draws.
class MeshFilter final : public Component {
public:
    static void Read(MeshFilter& component, FieldReader& reader);

    MeshFilter() = default;
    ~MeshFilter() override;
    bool CanBeDisabled() const override { return false; }

    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace hitch::platform
