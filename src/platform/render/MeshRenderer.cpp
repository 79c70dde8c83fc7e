#include "platform/render/MeshRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderQueueBuilder.h"

namespace hitch::platform {

MeshFilter::~MeshFilter() = default;
MeshRenderer::~MeshRenderer() = default;

MeshFilter* MeshRenderer::Filter() const {
    return GetComponent<MeshFilter>();
}

Bounds MeshRenderer::WorldBounds() const {
    MeshFilter* filter = Filter();
    if (!filter || !filter->SharedMesh()) return Bounds(GetTransform()->Position(), Vector3::zero());
    const Bounds& local = filter->SharedMesh()->GetBounds();
    const Matrix4x4& m = GetTransform()->LocalToWorldMatrix();
    // Transformed box: centre moves, extents grow by the absolute rotation-scale matrix.
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    Vector3 ext;
    for (int row = 0; row < 3; ++row)
        ext[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    Bounds b;
    b.center = c;
    b.extents = ext;
    return b;
}

void MeshRenderer::Collect(RenderQueueBuilder& builder, const Camera&) {
    MeshFilter* filter = Filter();
    if (!filter) return;
    Mesh* mesh = filter->SharedMesh().get();
    if (!mesh || mesh->IsDestroyed() || mesh->VertexCount() == 0) return;
    const auto& materials = SharedMaterials();
    const Matrix4x4& model = GetTransform()->LocalToWorldMatrix();
    const int subMeshes = mesh->SubMeshCount();
    for (int i = 0; i < subMeshes; ++i) {
        Material* material =
            materials.empty()
                ? Material::Default().get()
                : materials[static_cast<size_t>(std::min<int>(i, static_cast<int>(materials.size()) - 1))]
                      .get();
        if (!material || material->IsDestroyed()) continue;
        builder.Add(mesh, i, material, model, *this);
    }
}

}  // namespace hitch::platform
