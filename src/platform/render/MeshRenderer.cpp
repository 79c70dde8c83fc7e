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
    const GameObject* go = GetGameObject();
    if (!go) return nullptr;
    if (!filterValid_ || filterVersion_ != go->ComponentsVersion()) {
        filter_ = go->GetComponent<MeshFilter>();
        filterVersion_ = go->ComponentsVersion();
        filterValid_ = true;
    }
    return filter_;
}

namespace {
bool Same(const Bounds& a, const Bounds& b) {
    return a.center.x == b.center.x && a.center.y == b.center.y && a.center.z == b.center.z &&
           a.extents.x == b.extents.x && a.extents.y == b.extents.y && a.extents.z == b.extents.z;
}
}  // namespace

Bounds MeshRenderer::WorldBounds() const {
    MeshFilter* filter = Filter();
    const Transform* t = GetTransform();
    const Mesh* mesh = filter ? filter->SharedMesh().get() : nullptr;
    if (boundsValid_ && boundsPose_ == t->PoseVersion() && boundsMesh_ == mesh &&
        (!mesh || Same(boundsLocal_, mesh->GetBounds())))
        return worldBounds_;
    boundsValid_ = true;
    boundsPose_ = t->PoseVersion();
    boundsMesh_ = mesh;
    if (!mesh) {
        worldBounds_ = Bounds(t->Position(), Vector3::zero());
        return worldBounds_;
    }
    const Bounds& local = mesh->GetBounds();
    boundsLocal_ = local;
    const Matrix4x4& m = t->LocalToWorldMatrix();
    // Transformed box: centre moves, extents grow by the absolute rotation-scale matrix.
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    Vector3 ext;
    for (int row = 0; row < 3; ++row)
        ext[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    worldBounds_.center = c;
    worldBounds_.extents = ext;
    return worldBounds_;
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
