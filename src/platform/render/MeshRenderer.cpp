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

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    Mesh::NoteStaticShapeChange();  // renderers showing this filter take the new mesh
}

const PreparedDraws* MeshRenderer::Prepare() const {
    if (!preparedValid_ || preparedPose_ != preparedTransform_->PoseVersion() ||
        preparedContents_ != GameObject::ContentsEpoch() || preparedShapes_ != Mesh::StaticShapesEpoch() ||
        preparedMaterials_ != MaterialsVersion() ||
        (preparedDynamic_ && preparedMeshShape_ != preparedMesh_->ShapeVersion()))
        Refresh();
    return &prepared_;
}

void MeshRenderer::Refresh() const {
    MeshFilter* filter = Filter();
    const Transform* t = GetTransform();
    Mesh* mesh = filter ? filter->SharedMesh().get() : nullptr;
    preparedTransform_ = t;
    preparedValid_ = true;
    preparedPose_ = t->PoseVersion();
    preparedContents_ = GameObject::ContentsEpoch();
    preparedShapes_ = Mesh::StaticShapesEpoch();
    preparedMaterials_ = MaterialsVersion();
    preparedMesh_ = mesh;
    preparedMeshShape_ = mesh ? mesh->ShapeVersion() : 0;
    preparedDynamic_ = mesh && mesh->IsDynamic();
    prepared_.layerBit = 1u << (GetGameObject()->Layer() & 31);
    prepared_.draws.clear();
    if (!mesh) {
        prepared_.bounds = Bounds(t->Position(), Vector3::zero());
        return;
    }
    const Bounds& local = mesh->GetBounds();
    const Matrix4x4& m = t->LocalToWorldMatrix();
    prepared_.model = m;
    // Transformed box: centre moves, extents grow by the absolute rotation-scale matrix.
    const Vector3 e = local.extents;
    Vector3 ext;
    for (int row = 0; row < 3; ++row)
        ext[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    prepared_.bounds.center = m.MultiplyPoint3x4(local.center);
    prepared_.bounds.extents = ext;
    if (mesh->IsDestroyed() || mesh->VertexCount() == 0) return;
    const auto& materials = SharedMaterials();
    const int subMeshes = mesh->SubMeshCount();
    for (int i = 0; i < subMeshes; ++i) {
        Material* material =
            materials.empty()
                ? Material::Default().get()
                : materials[static_cast<size_t>(std::min<int>(i, static_cast<int>(materials.size()) - 1))]
                      .get();
        if (material) prepared_.draws.push_back({mesh, material, i});
    }
}

Bounds MeshRenderer::WorldBounds() const {
    return Prepare()->bounds;
}

void MeshRenderer::Collect(RenderQueueBuilder& builder, const Camera&) {
    builder.Add(*Prepare(), *this);
}

}  // namespace hitch::platform
