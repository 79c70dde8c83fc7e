/*
 * Keeps bounds, layers and ready-made draw records of the active renderers between frames and
 * answers frustum queries on them. Gather compares stored epochs with the live ones: a mismatch
 * rebuilds everything, otherwise only entries whose transform reported a move, and the unsteady
 * ones, are taken again. Visible then tests the bounds four at a time and lists the entries seen.
 * Pose watches are global state shared through Transform, so a generation number tells whether
 * those present are still this list's.
 */
#include "platform/render/RenderList.h"

#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace hitch::platform {

namespace {

// Four lanes of the frustum test; the compilers lower these to SSE, NEON or wasm SIMD (or to
// plain code), and each lane does the scalar test's operations in the scalar test's order.
using Lanes4f = float __attribute__((vector_size(16)));
using Lanes4i = int32_t __attribute__((vector_size(16)));

Lanes4f LoadLanes(const float* p) {
    Lanes4f v;
    // The copy needs no 16-byte alignment of p and breaks no aliasing rule, as a cast to a vector
    // pointer could.
    std::memcpy(&v, p, sizeof v);
    return v;
}

Lanes4f SplatLanes(float f) {
    return Lanes4f{f, f, f, f};
}

}  // namespace

RenderList::RenderList() = default;

RenderList::~RenderList() {
    // Watches would otherwise report into entries this list no longer has.
    if (built_ && watchGeneration_ == Transform::PoseWatchGeneration()) Transform::UnwatchAllPoses();
}

bool RenderList::ListChanged() const {
    return !built_ || watchGeneration_ != Transform::PoseWatchGeneration() ||
           listEpoch_ != Renderer::ListEpoch() || contentsEpoch_ != GameObject::ContentsEpoch() ||
           shapesEpoch_ != Mesh::StaticShapesEpoch() || drawStateEpoch_ != Material::DrawStateEpoch();
}

void RenderList::Gather() {
    if (ListChanged()) {
        Rebuild();
        return;
    }
    // A report names a transform, not an entry. Its tag is the first entry on it, and the chain in
    // sameTransform_ leads to the others until -1.
    for (const Transform* t : Transform::PoseReports())
        for (int32_t i = static_cast<int32_t>(t->PoseWatchTag()); i >= 0;
             i = sameTransform_[static_cast<size_t>(i)])
            Take(static_cast<uint32_t>(i));
    Transform::ClearPoseReports();
    // These have no steady prepared draws, so a pose report alone would not show that they
    // changed.
    for (uint32_t i : unsteady_) Take(i);
}

void RenderList::Rebuild() {
    ++rebuilds_;
    built_ = true;
    // The epochs are stored before any entry is taken, so a change made during the rebuild leaves
    // a mismatch and the next Gather rebuilds again.
    listEpoch_ = Renderer::ListEpoch();
    contentsEpoch_ = GameObject::ContentsEpoch();
    shapesEpoch_ = Mesh::StaticShapesEpoch();
    drawStateEpoch_ = Material::DrawStateEpoch();
    Transform::UnwatchAllPoses();  // the old entries' transforms are not visited: some may be gone
    // Read after the unwatch above, so that it names the generation the watches set below belong
    // to.
    watchGeneration_ = Transform::PoseWatchGeneration();

    const auto& renderers = Renderer::ActiveRenderers();
    entries_.clear();
    for (Renderer* r : renderers)
        if (!r->IsDestroyed())
            entries_.push_back({r, nullptr, 0, r->ShadowCasting() != ShadowCastingMode::Off});
    // Rounds up to whole groups of four: 5 entries give (5 + 3) / 4 * 4 = 8 slots.
    const size_t n = entries_.size(), padded = (n + 3) / 4 * 4;
    for (auto* v : {&centreX_, &centreY_, &centreZ_, &extentX_, &extentY_, &extentZ_})
        v->assign(padded, 0.0f);
    layerBits_.assign(padded, 0u);
    layers_ = 0;
    casters_.assign(padded, 0);
    sameTransform_.assign(n, -1);
    versions_.resize(n);
    models_.resize(n);
    ready_.clear();
    readyCasts_.clear();
    unsteady_.clear();
    for (uint32_t i = 0; i < n; ++i) {
        // Has to run first, as it sets the prepared pointer that the choice below depends on.
        Take(i);
        Entry& e = entries_[i];
        casters_[i] = e.castsShadows ? 1 : 0;
        if (!e.prepared || !e.prepared->steady)
            unsteady_.push_back(i);
        else
            MakeReady(e);
        Transform* t = e.renderer->GetTransform();
        if (t->PoseWatched()) {
            // Another renderer on this transform: chained after the first.
            const auto first = t->PoseWatchTag();
            // Inserts right behind the first entry. With entries 2, 5 and 7 on one transform the
            // chain becomes 2, 5 and then 2, 7, 5, ending in -1.
            sameTransform_[i] = sameTransform_[first];
            sameTransform_[first] = static_cast<int32_t>(i);
        } else {
            t->WatchPose(i);
        }
    }
}

void RenderList::MakeReady(Entry& e) {
    // What RenderQueueBuilder::Add makes of a prepared draw, but for matrix and distance.
    e.firstReady = static_cast<uint32_t>(ready_.size());
    e.readyCount = static_cast<uint32_t>(e.prepared->draws.size());
    for (size_t k = 0; k < e.prepared->draws.size(); ++k) {
        const PreparedDraws::Draw& d = e.prepared->draws[k];
        RenderQueueBuilder::Record& r = ready_.emplace_back();
        r.mesh = d.mesh;
        r.material = d.material;
        r.subMesh = d.subMesh;
        r.sortingOrder = e.renderer->SortingOrder();
        r.queue = d.queue;
        r.receiveShadows = e.renderer->ReceiveShadows();
        r.topology = d.topology;
        r.meshId = d.meshId;
        r.batchKey = d.batchKey;
        r.firstIndex = d.firstIndex;
        r.indexCount = d.indexCount;
        readyCasts_.push_back(d.castsShadows ? 1 : 0);
    }
}

void RenderList::Take(uint32_t i) {
    Entry& e = entries_[i];
    Bounds b;
    if (const PreparedDraws* p = e.renderer->Prepare()) {
        e.prepared = p;
        e.layerBit = p->layerBit;
        b = p->bounds;
        models_[i] = p->model;
    } else {
        e.prepared = nullptr;
        // The mask keeps the shift within 0 to 31, since shifting by 32 or more is undefined.
        e.layerBit = 1u << (e.renderer->GetGameObject()->Layer() & 31);
        b = e.renderer->WorldBounds();
    }
    layerBits_[i] = e.layerBit;
    // Bits are only added here, so after a layer change the old bit stays until a rebuild; that
    // can cost a needless test but hides nothing.
    layers_ |= e.layerBit;
    // One counter serves all entries and starts at 1, so a version is never 0 and never repeats,
    // even across rebuilds. Caches keyed by entry index rely on this.
    versions_[i] = ++takes_;
    centreX_[i] = b.center.x;
    centreY_[i] = b.center.y;
    centreZ_[i] = b.center.z;
    extentX_[i] = b.extents.x;
    extentY_[i] = b.extents.y;
    extentZ_[i] = b.extents.z;
}

Bounds RenderList::EntryBounds(size_t i) const {
    return Bounds({centreX_[i], centreY_[i], centreZ_[i]}, {extentX_[i], extentY_[i], extentZ_[i]});
}

bool RenderList::Gone(size_t i) const {
    // Destroying a component counts in the epoch: unchanged, no entry needs a visit.
    return contentsEpoch_ != GameObject::ContentsEpoch() && entries_[i].renderer->IsDestroyed();
}

size_t RenderList::Visible(const Vector4 (&planes)[6], unsigned mask, bool castersOnly,
                           std::vector<uint32_t>& out) const {
    out.clear();
    if (!(mask & layers_)) return 0;  // a camera of layers no renderer is in (the UI's)
    const size_t n = entries_.size(), padded = centreX_.size();
    if (visible_.size() < padded) visible_.resize(padded);
    Lanes4f px[6], py[6], pz[6], pw[6], ax[6], ay[6], az[6];
    for (int p = 0; p < 6; ++p) {
        px[p] = SplatLanes(planes[p].x);
        py[p] = SplatLanes(planes[p].y);
        pz[p] = SplatLanes(planes[p].z);
        pw[p] = SplatLanes(planes[p].w);
        ax[p] = SplatLanes(std::fabs(planes[p].x));
        ay[p] = SplatLanes(std::fabs(planes[p].y));
        az[p] = SplatLanes(std::fabs(planes[p].z));
    }
    const Lanes4f zero = SplatLanes(0.0f);
    for (size_t g = 0; g < padded; g += 4) {
        const Lanes4f cx = LoadLanes(&centreX_[g]), cy = LoadLanes(&centreY_[g]),
                      cz = LoadLanes(&centreZ_[g]);
        const Lanes4f ex = LoadLanes(&extentX_[g]), ey = LoadLanes(&extentY_[g]),
                      ez = LoadLanes(&extentZ_[g]);
        Lanes4i outside = {0, 0, 0, 0};
        for (int p = 0; p < 6; ++p) {
            // d is the centre's distance to the plane and r the box's reach along its normal. For
            // the plane x >= 0, centre -3 with extent 2 gives -3 + 2 = -1, outside; centre -1
            // gives 1 and stays. The planes need not be normalised, as both terms scale alike.
            const Lanes4f d = px[p] * cx + py[p] * cy + pz[p] * cz + pw[p];
            const Lanes4f r = ax[p] * ex + ay[p] * ey + az[p] * ez;
            outside |= (d + r) < zero;
        }
        for (int k = 0; k < 4; ++k) visible_[g + static_cast<size_t>(k)] = outside[k] == 0 ? 1 : 0;
    }
    size_t considered = 0;
    // Stops at n, so the padding lanes are tested above but never reported.
    for (uint32_t i = 0; i < n; ++i) {
        if (!(layerBits_[i] & mask) || (castersOnly && !casters_[i])) continue;
        ++considered;
        if (visible_[i]) out.push_back(i);
    }
    return considered;
}

}  // namespace hitch::platform
