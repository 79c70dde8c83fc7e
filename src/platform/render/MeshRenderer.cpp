/*
 * Turns the mesh of the MeshFilter on the same object and the renderer's materials into a cached
 * list of draws. WorldBounds and Collect both go through Prepare, which compares stored version
 * numbers with the current ones. Depending on the result it rebuilds everything in Refresh,
 * updates only the matrix and box in PlaceBounds, or returns the cache as it is. The cache is
 * mutable and filled from const methods, and it holds plain pointers that do not keep the mesh or
 * materials alive.
 */
#include "platform/render/MeshRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderQueueBuilder.h"

namespace hitch::platform {

MeshFilter::~MeshFilter() = default;
MeshRenderer::~MeshRenderer() = default;

// A search that finds no filter is remembered too, as filterValid_ is kept apart from the pointer.
// Any change of the components version leads to a new search.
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
    // Swapping the mesh does not go through the object's component list, so Filter's own version
    // check does not cover it.
    Mesh::NoteStaticShapeChange();  // renderers showing this filter take the new mesh
}

const PreparedDraws* MeshRenderer::Prepare() const {
    // The order matters: preparedMesh_ is followed last, only once the epochs match, and only for
    // a dynamic mesh, where Refresh has made sure it is not null.
    const bool sourcesSame = preparedValid_ && preparedContents_ == GameObject::ContentsEpoch() &&
                             preparedShapes_ == Mesh::StaticShapesEpoch() &&
                             preparedMaterialStates_ == Material::DrawStateEpoch() &&
                             preparedMaterials_ == MaterialsVersion() &&
                             (!preparedDynamic_ || preparedMeshShape_ == preparedMesh_->ShapeVersion());
    if (!sourcesSame)
        Refresh();
    else if (preparedPose_ != preparedTransform_->PoseVersion())
        PlaceBounds();  // moved: the same draws somewhere else
    return &prepared_;
}

// Needs preparedTransform_ and preparedMesh_ to be set already. Without a mesh the bounds shrink
// to a point at the object's position and the model matrix keeps its old value.
void MeshRenderer::PlaceBounds() const {
    const Transform* t = preparedTransform_;
    preparedPose_ = t->PoseVersion();
    if (!preparedMesh_) {
        prepared_.bounds = Bounds(t->Position(), Vector3::zero());
        return;
    }
    const Bounds& local = preparedMesh_->GetBounds();
    const Matrix4x4& m = t->LocalToWorldMatrix();
    prepared_.model = m;
    // Transformed box: centre moves, extents grow by the absolute rotation-scale matrix.
    const Vector3 e = local.extents;
    // Absolute values stop opposite signs from cancelling. A quarter turn about z takes extents
    // (2, 1, 0) to (1, 2, 0).
    Vector3 ext;
    for (int row = 0; row < 3; ++row)
        ext[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    prepared_.bounds.center = m.MultiplyPoint3x4(local.center);
    prepared_.bounds.extents = ext;
}

// The versions are stored before the early return, so an object with nothing to draw is cached as
// well and not examined again on each call.
void MeshRenderer::Refresh() const {
    MeshFilter* filter = Filter();
    Mesh* mesh = filter ? filter->SharedMesh().get() : nullptr;
    preparedTransform_ = GetTransform();
    preparedValid_ = true;
    preparedContents_ = GameObject::ContentsEpoch();
    preparedShapes_ = Mesh::StaticShapesEpoch();
    preparedMaterialStates_ = Material::DrawStateEpoch();
    preparedMaterials_ = MaterialsVersion();
    preparedMesh_ = mesh;
    preparedMeshShape_ = mesh ? mesh->ShapeVersion() : 0;
    preparedDynamic_ = mesh && mesh->IsDynamic();
    prepared_.steady = !preparedDynamic_;
    // The mask keeps the shift within 0 to 31; layer 5 gives the bit value 32.
    prepared_.layerBit = 1u << (GetGameObject()->Layer() & 31);
    prepared_.draws.clear();
    PlaceBounds();
    if (!mesh || mesh->IsDestroyed() || mesh->VertexCount() == 0) return;
    const auto& materials = SharedMaterials();
    const int subMeshes = mesh->SubMeshCount();
    for (int i = 0; i < subMeshes; ++i) {
        // Two materials on four sub-meshes are used as 0, 1, 1, 1. The default material stands in
        // only when the list is empty.
        Material* material =
            materials.empty()
                ? Material::Default().get()
                : materials[static_cast<size_t>(std::min<int>(i, static_cast<int>(materials.size()) - 1))]
                      .get();
        // A null or destroyed entry leaves its sub-mesh undrawn; the others keep their own index.
        if (!material || material->IsDestroyed()) continue;
        PreparedDraws::Draw d;
        d.mesh = mesh;
        d.material = material;
        d.subMesh = i;
        d.meshId = mesh->GetInstanceID();
        d.batchKey = material->BatchKey();
        d.queue = material->RenderQueue();
        d.castsShadows = material->CastsShadows();
        mesh->SubMeshRange(i, d.firstIndex, d.indexCount);
        d.topology = mesh->Topology(i);
        prepared_.draws.push_back(d);
    }
}

Bounds MeshRenderer::WorldBounds() const {
    return Prepare()->bounds;
}

// The camera is not needed, since the prepared draws are the same from every view.
void MeshRenderer::Collect(RenderQueueBuilder& builder, const Camera&) {
    builder.Add(*Prepare(), *this);
}

}  // namespace hitch::platform
