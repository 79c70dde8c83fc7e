/*
 * Gathers one pass's draws into two lists: records, and the model matrices they refer to by index.
 * Reset comes before the adding, since it empties both lists and sets the pass kind and camera
 * position that the Add overloads filter and measure by. The overloads differ in where a record's
 * contents come from: the live mesh and material, a renderer's prepared draws, or finished
 * records.
 */
#include "platform/render/RenderQueueBuilder.h"

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace hitch::platform {

void RenderQueueBuilder::Reset(bool shadowPass, Vector3 cameraPosition) {
    // Room for a busy level's draws from the first frame: a list growing when a drive first
    // brings more into view would allocate in the middle of play.
    constexpr size_t kDraws = 2048;
    if (records_.capacity() < kDraws) {
        records_.reserve(kDraws);
        matrices_.reserve(kDraws);
    }
    // clear() keeps the capacity, so the room reserved above also serves the passes after this
    // one.
    records_.clear();
    matrices_.clear();
    shadowPass_ = shadowPass;
    cameraPosition_ = cameraPosition;
}

void RenderQueueBuilder::Add(Mesh* mesh, int subMesh, Material* material, const Matrix4x4& model,
                             const Renderer& renderer) {
    if (shadowPass_ && (!material->CastsShadows() || renderer.ShadowCasting() == ShadowCastingMode::Off))
        return;
    Record r;
    r.mesh = mesh;
    r.material = material;
    r.subMesh = subMesh;
    // Index of the matrix pushed below: with 5 matrices stored, this draw gets 5.
    r.matrix = static_cast<uint32_t>(matrices_.size());
    r.sortingOrder = renderer.SortingOrder();
    r.queue = material->RenderQueue();
    const Vector3 d = model.GetPosition() - cameraPosition_;
    // The squared length orders draws as the true distance would, without a root: an offset of (3,
    // 0, 4) gives 25.
    r.distance = d.sqrMagnitude();
    r.receiveShadows = renderer.ReceiveShadows();
    r.topology = mesh->Topology(subMesh);
    r.meshId = mesh->GetInstanceID();
    r.batchKey = material->BatchKey();
    mesh->SubMeshRange(subMesh, r.firstIndex, r.indexCount);
    matrices_.push_back(model);
    records_.push_back(r);
}

void RenderQueueBuilder::Add(const PreparedDraws& prepared, const Renderer& renderer) {
    if (prepared.draws.empty() || (shadowPass_ && renderer.ShadowCasting() == ShadowCastingMode::Off)) return;
    const uint32_t matrix = static_cast<uint32_t>(matrices_.size());
    bool added = false;
    for (size_t i = 0; i < prepared.draws.size(); ++i) {
        const PreparedDraws::Draw& d = prepared.draws[i];
        if (shadowPass_ && !d.castsShadows) continue;
        // The matrix is stored with the first draw that passes the filter and shared by the rest,
        // so a renderer whose draws are all skipped leaves no unused matrix.
        if (!added) {
            matrices_.push_back(prepared.model);
            added = true;
        }
        Record& r = records_.emplace_back();  // room kept: no allocation
        r.mesh = d.mesh;
        r.material = d.material;
        r.subMesh = d.subMesh;
        r.matrix = matrix;
        r.sortingOrder = renderer.SortingOrder();
        r.queue = d.queue;
        r.distance = (prepared.model.GetPosition() - cameraPosition_).sqrMagnitude();
        r.receiveShadows = renderer.ReceiveShadows();
        r.topology = d.topology;
        r.meshId = d.meshId;
        r.batchKey = d.batchKey;
        r.firstIndex = d.firstIndex;
        r.indexCount = d.indexCount;
    }
}

}  // namespace hitch::platform

namespace hitch::platform {

// No renderer is consulted here, so casts must already reflect its shadow mode. In a shadow pass,
// casts of 1, 0, 1 add two records and one matrix.
void RenderQueueBuilder::Add(const Record* ready, const uint8_t* casts, size_t count,
                             const Matrix4x4& model) {
    const uint32_t matrix = static_cast<uint32_t>(matrices_.size());
    bool added = false;
    const float distance = (model.GetPosition() - cameraPosition_).sqrMagnitude();
    for (size_t i = 0; i < count; ++i) {
        if (shadowPass_ && !casts[i]) continue;
        if (!added) {
            matrices_.push_back(model);
            added = true;
        }
        Record& r = records_.emplace_back(ready[i]);  // room kept: no allocation
        r.matrix = matrix;
        r.distance = distance;
    }
}

}  // namespace hitch::platform
