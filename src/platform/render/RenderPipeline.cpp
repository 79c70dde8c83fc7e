/*
 * Draws a frame: each base camera renders into the screen, its texture or a pooled internal
 * target, followed by the overlays in its stack. RenderOne draws shadows first, then opaque and
 * transparent records, with custom passes run between these stages by event. The render list is
 * gathered once before the cameras, and Cull and RenderShadows turn it into sorted records that
 * DrawRecords batches into instanced draws. The current target, viewport and constants_ are shared
 * state that is bound again after shadows and after each pass, because those may bind something
 * else.
 */
#include "platform/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/StableSort.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/DebugDrawLines.h"
#include "platform/render/Light.h"
#include "platform/render/RenderPipelineSettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

namespace hitch::platform {

namespace {

RenderPipeline* currentPipeline = nullptr;
// Zero until a size is set; ScreenSize asks Application in the meantime.
int screenWidth = 0, screenHeight = 0;

constexpr int kTransparentFrom = 2501;        ///< queues above this draw back to front
constexpr float kShadowCasterReach = 100.0f;  ///< metres behind the shadowed area that still cast

/// Frustum planes (inward normals) of a view-projection matrix.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4x4& m) {
        const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
        // A point is inside when -w <= x <= w in clip space. The left half reads (r3 + r0) · p >=
        // 0, so the sum of two rows is the plane itself; the other five follow the same way for x,
        // y and z.
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
};

/// Side of the shadow map: the power of two that covers the view's longer side, at least 1024
/// (below that a metre-sized caster blurs away) and at most the setting's. More texels than the
/// view has pixels sharpen nothing a player can see, and on a 540 × 960 view a 2048 map costs a
/// software rasteriser a third of the frame.
int ShadowMapSide(int setting, int viewWidth, int viewHeight) {
    // With a setting of 2048, a 540 × 960 view gets 1024 and a 1080 × 1920 view gets 2048. A
    // setting of 512 still wins through the final min.
    int side = 1024;
    while (side < std::max(viewWidth, viewHeight) && side < setting) side *= 2;
    return std::min(side, setting);
}

/// Opaque draws go small before big, then by material and mesh: what a small thing covers
/// (the truck on the road, the road on the ground, a window on its wall) is rejected by the
/// depth test before it is shaded, and a size class keeps like draws together for batching.
uint8_t DrawSizeClass(const Mesh& mesh, const Matrix4x4& model) {
    const Vector3 e = mesh.GetBounds().extents;
    // The longest column: one square root, as the root of the largest square is the largest root.
    const float scale = std::sqrt(std::max({Vector3(model(0, 0), model(1, 0), model(2, 0)).sqrMagnitude(),
                                            Vector3(model(0, 1), model(1, 1), model(2, 1)).sqrMagnitude(),
                                            Vector3(model(0, 2), model(1, 2), model(2, 2)).sqrMagnitude()}));
    // A unit cube has extents of 0.5 each, so its diagonal is 1.73 and floor(log2(6.93)) puts it
    // in class 2.
    const float size = 2 * e.magnitude() * scale;  // the bounds' diagonal, metres
    // 0: up to 25 cm, then one class per doubling; 15: 8 km and more.
    return size > 0.25f ? static_cast<uint8_t>(std::min(15.0f, std::floor(std::log2(size * 4)))) : 0;
}

// From the top: 12 bits of queue, 4 of size class, 24 of batch key, 16 of mesh id and 8 of
// sub-mesh. Values cut by the masks may collide, which only costs batching, because DrawRecords
// compares the real mesh and material before it merges draws.
uint64_t OpaqueKey(const RenderQueueBuilder::Record& r, uint64_t sizeClass) {
    return (static_cast<uint64_t>(r.queue & 0xFFF) << 52) | (sizeClass << 48) |
           (static_cast<uint64_t>(r.batchKey & 0xFFFFFF) << 24) |
           (static_cast<uint64_t>(static_cast<uint32_t>(r.meshId) & 0xFFFF) << 8) |
           static_cast<uint64_t>(r.subMesh & 0xFF);
}

/// The order (indices into keys) std::sort gives elements with these keys, or, with ties by
/// index, the stable order; kept while the keys come again the same, as they mostly do from
/// one frame to the next: std::sort's moves follow its comparisons alone.
void KeptSortOrder(const std::vector<uint64_t>& keys, bool tiesByIndex, std::vector<uint64_t>& lastKeys,
                   std::vector<uint32_t>& order) {
    if (keys == lastKeys && order.size() == keys.size()) return;
    lastKeys = keys;
    order.clear();
    for (uint32_t i = 0; i < keys.size(); ++i) order.push_back(i);
    if (tiesByIndex)
        std::sort(order.begin(), order.end(),
                  [&](uint32_t a, uint32_t b) { return keys[a] < keys[b] || (keys[a] == keys[b] && a < b); });
    else
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
}

/// Puts records [0, order.size()) in order, through scratch.
void ReorderRecords(std::vector<RenderQueueBuilder::Record>& records, const std::vector<uint32_t>& order,
                    std::vector<RenderQueueBuilder::Record>& scratch) {
    // Goes through a copy because writing in place would overwrite records still to be read.
    // Records beyond the order's length, the transparent ones, stay where they are.
    scratch.clear();
    for (uint32_t i : order) scratch.push_back(records[i]);
    std::copy(scratch.begin(), scratch.end(), records.begin());
}

}  // namespace

// A device target kept for reuse between cameras and frames. It is matched by its exact size,
// format and depth bits.
struct RenderPipeline::Pooled {
    uint32_t target = 0;
    int width = 0, height = 0;
    TargetColorFormat format = TargetColorFormat::RGBA8;
    int depthBits = 0;
    bool inUse = false;
    int idleFrames = 0;
};

struct RenderPipeline::CameraFrame {
    uint32_t target = 0;
    int width = 0, height = 0;           ///< pixels of the target
    int vx = 0, vy = 0, vw = 0, vh = 0;  ///< viewport in it
};

void RenderStats::Reset() {
    shadowDrawCalls = mainDrawCalls = blits = visibleRenderers = culledRenderers = shadowCasters = 0;
    cameras.clear();
}

RenderPipeline::RenderPipeline(RenderDevice& device) : device_(device) {
    currentPipeline = this;
    // As the queues: room for a busy level's draws, so a fuller view never allocates.
    constexpr size_t kRoom = 2048;
    for (auto* v : {&keys_, &opaqueKeys_, &shadowKeys_}) v->reserve(kRoom);
    opaqueOrder_.reserve(kRoom);
    shadowOrder_.reserve(kRoom);
    sortedScratch_.reserve(kRoom);
    visible_.reserve(kRoom);
}

// The device is held by reference and used here, so it must outlive the pipeline.
RenderPipeline::~RenderPipeline() {
    for (auto& p : pool_) device_.DestroyTarget(p->target);
    if (shadowTarget_) device_.DestroyTarget(shadowTarget_);
    // A newer pipeline may have taken the place already, and then its pointer is left alone.
    if (currentPipeline == this) currentPipeline = nullptr;
}

RenderPipeline* RenderPipeline::Current() {
    return currentPipeline;
}

void RenderPipeline::ScreenSize(int& width, int& height) {
    if (screenWidth > 0 && screenHeight > 0) {
        width = screenWidth;
        height = screenHeight;
        return;
    }
    width = Application::ScreenWidth();
    height = Application::ScreenHeight();
}

void RenderPipeline::SetScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

void RenderPipeline::RenderFrame(uint32_t screenTarget, int width, int height) {
    SetScreenSize(width, height);
    screenTarget_ = screenTarget;
    stats_.Reset();
    // Black where no camera draws (letterbox bars on wide screens, frames without cameras).
    device_.SetTarget(screenTarget);
    device_.SetViewport(0, 0, width, height);
    // A zero-sized rectangle turns scissoring off, so the clear below reaches the whole screen.
    device_.SetScissor(0, 0, 0, 0);
    device_.Clear(true, Color(0, 0, 0, 1), true);
    Camera::GetAllCameras(cameras_);
    GatherRenderers();  // once for every camera and pass of the frame
    // Overlay cameras are skipped here; they draw only as part of a base camera's stack, in
    // RenderBase.
    for (Camera* camera : cameras_)
        if (camera->RenderType() == CameraRenderType::Base) RenderBase(*camera, screenTarget, width, height);
    // Has to wait until the last camera is done, as it marks every pooled target free.
    ReleasePooledTargets();
    currentCamera_ = nullptr;
    device_.EndFrame();
}

// Draws a single camera outside RenderFrame, to the screen target that the last frame used. An
// overlay camera draws nothing. Pooled targets taken here stay marked in use until the next
// RenderFrame releases them.
void RenderPipeline::RenderCamera(Camera& camera) {
    int w = 0, h = 0;
    ScreenSize(w, h);
    GatherRenderers();
    if (camera.RenderType() == CameraRenderType::Base) RenderBase(camera, screenTarget_, w, h);
    currentCamera_ = nullptr;
}

// Hands out a free target of exactly this size and format, or creates one. It stays reserved until
// ReleasePooledTargets, so two cameras of one frame never share a target.
uint32_t RenderPipeline::AcquireTarget(int width, int height, TargetColorFormat format, int depthBits) {
    for (auto& p : pool_)
        if (!p->inUse && p->width == width && p->height == height && p->format == format &&
            p->depthBits == depthBits) {
            p->inUse = true;
            p->idleFrames = 0;
            return p->target;
        }
    TargetDesc desc;
    desc.width = width;
    desc.height = height;
    desc.color = format;
    desc.depthBits = depthBits;
    auto p = std::make_unique<Pooled>();
    p->target = device_.CreateTarget(desc);
    p->width = width;
    p->height = height;
    p->format = format;
    p->depthBits = depthBits;
    p->inUse = true;
    pool_.push_back(std::move(p));
    return pool_.back()->target;
}

void RenderPipeline::ReleasePooledTargets() {
    // Targets idle for a few frames (a size change, HDR switched off) are freed.
    for (size_t i = 0; i < pool_.size();) {
        Pooled& p = *pool_[i];
        p.inUse = false;
        // A target used this frame goes from 0 to 1 here and then to 2, 3 and 4, so it is
        // destroyed at the end of the third frame in a row that did not use it.
        if (++p.idleFrames > 3) {
            device_.DestroyTarget(p.target);
            // Erasing moves the next element into slot i, which is why i advances only in the
            // other branch.
            pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// Picks the target for a base camera, draws it and its overlays, and copies the result to the
// final target if an internal one was used.
void RenderPipeline::RenderBase(Camera& camera, uint32_t screenTarget, int sw, int sh) {
    RenderTexture* texture = camera.TargetTexture();
    const uint32_t finalTarget = texture ? texture->DeviceTarget() : screenTarget;
    // A render texture without a device target has nothing to draw into; 0 would mean the screen.
    if (texture && finalTarget == 0) return;
    const int tw = texture ? texture->Width() : sw, th = texture ? texture->Height() : sh;
    const Rect rect = camera.PixelRect();
    const int px = static_cast<int>(std::lround(rect.x)), py = static_cast<int>(std::lround(rect.y));
    const int pw = static_cast<int>(std::lround(rect.width)), ph = static_cast<int>(std::lround(rect.height));
    if (pw <= 0 || ph <= 0) return;

    const RenderPipelineSettings& settings = RenderPipelineSettings::Current();
    // The render scale applies to the screen only; a render texture is drawn at its own size.
    const float scale = texture ? 1.0f : settings.RenderScale();
    const bool hdr = settings.HDR() && camera.AllowHDR() && device_.SupportsHDRTargets();
    // An internal target is needed for HDR colour or for a different resolution. The tolerance
    // keeps a scale that is 1 but for rounding from costing an extra blit.
    const bool internal = hdr || std::fabs(scale - 1.0f) > 1e-3f;
    CameraFrame frame;
    if (internal) {
        // The internal target holds just the camera's rectangle, so its viewport starts at 0, 0. A
        // 1080 × 1920 rectangle at scale 0.5 gives 540 × 960, and the max keeps a tiny one from
        // reaching zero.
        frame.width = std::max(1, static_cast<int>(std::lround(pw * scale)));
        frame.height = std::max(1, static_cast<int>(std::lround(ph * scale)));
        frame.target = AcquireTarget(frame.width, frame.height,
                                     hdr ? TargetColorFormat::RGBA16F : TargetColorFormat::RGBA8, 24);
        frame.vw = frame.width;
        frame.vh = frame.height;
    } else {
        frame.target = finalTarget;
        frame.width = tw;
        frame.height = th;
        frame.vx = px;
        frame.vy = py;
        frame.vw = pw;
        frame.vh = ph;
    }
    RenderStats::CameraStat stat;
    stat.camera = &camera;
    stat.internalWidth = frame.vw;
    stat.internalHeight = frame.vh;
    stat.hdr = hdr;
    // The difference to this count afterwards is what the camera and its overlays drew together.
    const int before = stats_.mainDrawCalls;

    RenderOne(camera, frame, false);
    // Overlays share the base camera's frame and draw in stack order. A camera that lists itself,
    // is disabled or is not an overlay is passed over.
    for (const Ref<Camera>& ref : camera.CameraStack()) {
        Camera* overlay = ref.Get();
        if (overlay && overlay != &camera && overlay->IsActiveAndEnabled() &&
            overlay->RenderType() == CameraRenderType::Overlay)
            RenderOne(*overlay, frame, true);
    }
    if (internal) {
        device_.SetTarget(finalTarget);
        device_.SetViewport(px, py, pw, ph);
        device_.SetScissor(0, 0, 0, 0);
        // Places the internal image at the camera's rectangle on the final target. The tone curve
        // is applied only when the image is HDR.
        device_.Blit(device_.TargetTexture(frame.target), hdr, nullptr);
        ++stats_.blits;
    }
    stat.drawCalls = stats_.mainDrawCalls - before;
    stats_.cameras.push_back(stat);
}

// Restores the target, viewport and scissor of the camera being drawn. The scissor matches the
// viewport, so clears stay inside the camera's rectangle.
void RenderPipeline::Rebind() {
    device_.SetTarget(currentTarget_);
    device_.SetViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    device_.SetScissor(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
}

// Draws one camera into the frame. The order matters: the camera's clear, then shadows, which use
// a target and constants of their own, then the constants for the main draws, and last the stages
// with custom passes between them.
void RenderPipeline::RenderOne(Camera& camera, CameraFrame& frame, bool overlay) {
    currentCamera_ = &camera;
    currentTarget_ = frame.target;
    currentWidth_ = frame.width;
    currentHeight_ = frame.height;
    viewport_[0] = frame.vx;
    viewport_[1] = frame.vy;
    viewport_[2] = frame.vw;
    viewport_[3] = frame.vh;
    Rebind();

    const Transform* t = camera.GetTransform();
    const Vector3 eye = t->Position();
    // Taken from the viewport in pixels of the target; the max avoids a division by zero.
    const float aspect = static_cast<float>(frame.vw) / static_cast<float>(std::max(1, frame.vh));
    const Matrix4x4 view = Matrix4x4::WorldToCamera(eye, t->Rotation());
    const Matrix4x4 proj =
        Matrix4x4::Perspective(camera.FieldOfView(), aspect, camera.NearClipPlane(), camera.FarClipPlane());
    const Matrix4x4 viewProj = proj * view;

    if (overlay) {
        // Keeps the colours drawn so far but drops their depth, so nothing of the base camera can
        // hide the overlay.
        device_.Clear(false, Color::clear(), true);
    } else {
        switch (camera.ClearFlags()) {
            // Handled like a solid colour: the background colour is cleared, no sky is drawn.
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor:
                device_.Clear(true, camera.BackgroundColor(), true);
                break;
            case CameraClearFlags::Depth:
                device_.Clear(false, Color::clear(), true);
                break;
            case CameraClearFlags::Nothing:
                break;
        }
    }

    // Kept in a member because RunPasses and mesh commands send the same constants to the device
    // again later.
    FrameConstants& c = constants_;
    c = FrameConstants();
    c.viewProjection = viewProj;
    c.cameraPosition = eye;
    FillLights(camera, c);
    const RenderPipelineSettings& settings = RenderPipelineSettings::Current();
    Light* main = Light::MainLight();
    if (!overlay && settings.SupportsMainLightShadows() && main && main->Shadows() != LightShadows::None &&
        main->IsActiveAndEnabled()) {
        RenderShadows(camera, *main, c);
        // RenderShadows leaves the shadow map bound, so the camera's target has to come back
        // before anything else is drawn. Its constants are replaced just below.
        Rebind();
    }
    c.viewProjection = viewProj;
    device_.SetFrameConstants(c);

    RenderingData data;
    data.camera = &camera;
    data.targetWidth = frame.vw;
    data.targetHeight = frame.vh;
    data.isOverlay = overlay;
    auto& passes = renderer_.Passes();
    // The pass list is shared by all cameras, so each one starts empty and gets only what its own
    // features enqueue.
    passes.clear();
    for (const auto& feature : camera.RendererFeatures())
        if (feature && feature->isActive) feature->AddRenderPasses(renderer_, data);
    InsertionSort(passes.begin(), passes.end(),
                  [](const ScriptableRenderPass* a, const ScriptableRenderPass* b) {
                      return a->renderPassEvent < b->renderPassEvent;
                  });

    RunPasses(RenderPassEvent::BeforeRendering, RenderPassEvent::BeforeRenderingOpaques, data);
    // Culling comes after the early passes, so what they change in the scene's objects can still
    // be seen, such as a destroyed renderer that Cull skips.
    const size_t firstTransparent = Cull(camera, viewProj, eye);
    auto& records = main_.Records();
    keys_.clear();
    for (size_t i = 0; i < firstTransparent; ++i) keys_.push_back(records[i].key);
    // A single kept order serves all cameras, so it is reused only when the camera drawn before
    // had the same keys.
    KeptSortOrder(keys_, false, opaqueKeys_, opaqueOrder_);
    ReorderRecords(records, opaqueOrder_, sortedScratch_);
    // Transparent: sorting order, then queue, then back to front.
    StableSort(records.begin() + static_cast<std::ptrdiff_t>(firstTransparent), records.end(), sortScratch_,
               [](const auto& a, const auto& b) {
                   if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                   if (a.queue != b.queue) return a.queue < b.queue;
                   return a.distance > b.distance;
               });
    DrawRecords(records, main_.Matrices(), false, stats_.mainDrawCalls, 0,
                static_cast<uint32_t>(firstTransparent));
    // RunPasses includes both ends of its range, so each range starts one past the end of the
    // previous one and no pass runs twice.
    RunPasses(static_cast<RenderPassEvent>(static_cast<int>(RenderPassEvent::BeforeRenderingOpaques) + 1),
              RenderPassEvent::BeforeRenderingTransparents, data);
    DrawRecords(records, main_.Matrices(), false, stats_.mainDrawCalls,
                static_cast<uint32_t>(firstTransparent), static_cast<uint32_t>(records.size()));
    RunPasses(
        static_cast<RenderPassEvent>(static_cast<int>(RenderPassEvent::BeforeRenderingTransparents) + 1),
        RenderPassEvent::AfterRendering, data);
    // The base camera draws these before its overlays, which therefore cover them.
    if (!overlay) DrawDebugLines(camera);
    device_.SetScissor(0, 0, 0, 0);
}

void RenderPipeline::RunPasses(RenderPassEvent from, RenderPassEvent to, const RenderingData& data) {
    ScriptableRenderContext context(*this);
    for (ScriptableRenderPass* pass : renderer_.Passes()) {
        if (pass->renderPassEvent < from || pass->renderPassEvent > to) continue;
        try {
            pass->Execute(context, data);
        } catch (const std::exception& e) {
            Debug::LogException(e, "render pass of camera '" + data.camera->GetGameObject()->Name() + "'");
        }
        // A pass may have bound another target or sent other constants, so both are restored after
        // each one, failed or not.
        Rebind();
        device_.SetFrameConstants(constants_);
    }
}

void RenderPipeline::GatherRenderers() {
    list_.Gather();
}

// Fills main_ with the records of the visible renderers, gives each its sort key and moves the
// opaque ones to the front. Returns the index of the first transparent record, which equals the
// record count if there is none.
size_t RenderPipeline::Cull(Camera& camera, const Matrix4x4& viewProjection, Vector3 eye) {
    main_.Reset(false, eye);
    const Frustum frustum(viewProjection);
    const size_t considered = list_.Visible(frustum.planes, camera.CullingMask(), false, visible_);
    // Grown but never cleared. Entry versions do not repeat, so a class left by an earlier entry
    // at the same index is noticed and computed anew.
    if (sizeClasses_.size() < list_.Size()) {
        sizeClasses_.resize(list_.Size());
        sizeClassVersions_.resize(list_.Size());
    }
    auto& records = main_.Records();
    size_t seen = 0;
    for (uint32_t i : visible_) {
        if (list_.Gone(i)) continue;
        ++seen;
        const RenderList::Entry& k = list_[i];
        const size_t first = records.size();
        if (!k.prepared) {
            // This renderer builds its draws per camera and may add several meshes or matrices, so
            // the size class is worked out for each record.
            k.renderer->Collect(main_, camera);
            for (size_t j = first; j < records.size(); ++j)
                records[j].key = OpaqueKey(
                    records[j], DrawSizeClass(*records[j].mesh, main_.Matrices()[records[j].matrix]));
            continue;
        }
        if (k.readyCount)
            main_.Add(list_.Ready(i), list_.ReadyCasts(i), k.readyCount, list_.Model(i));
        else
            main_.Add(*k.prepared, *k.renderer);
        // Without a record of its own, records[first] below would lie past the end.
        if (records.size() == first) continue;
        // One mesh and one model matrix for all of a prepared renderer's draws: one size class,
        // kept while the entry is not taken again.
        if (sizeClassVersions_[i] != list_.EntryVersion(i)) {
            sizeClassVersions_[i] = list_.EntryVersion(i);
            sizeClasses_[i] = DrawSizeClass(*records[first].mesh, main_.Matrices()[records[first].matrix]);
        }
        for (size_t j = first; j < records.size(); ++j)
            records[j].key = OpaqueKey(records[j], sizeClasses_[i]);
    }
    stats_.visibleRenderers += static_cast<int>(seen);
    // Counts entries in the camera's layers that failed the frustum test; entries of other layers
    // are in neither figure.
    stats_.culledRenderers += static_cast<int>(considered - visible_.size());
    // Queue 2500 still counts as opaque and 2501 is the first transparent one.
    auto split = StablePartition(records.begin(), records.end(), sortScratch_,
                                 [](const auto& rec) { return rec.queue < kTransparentFrom; });
    return static_cast<size_t>(split - records.begin());
}

// Draws records [first, end) and merges neighbours that agree into one instanced draw, so the
// caller's sorting decides how much is merged. counter grows by the draws issued, not by records.
void RenderPipeline::DrawRecords(std::vector<RenderQueueBuilder::Record>& records,
                                 const std::vector<Matrix4x4>& matrices, bool shadowPass, int& counter,
                                 uint32_t first, uint32_t end) {
    end = std::min<uint32_t>(end, static_cast<uint32_t>(records.size()));
    if (first >= end) return;
    // As the queues: room for a busy level from the start, so a fuller view never allocates.
    if (instances_.capacity() < matrices.capacity()) instances_.reserve(matrices.capacity());
    instances_.clear();
    // Matrices are laid out in record order, so each run of merged records has its matrices side
    // by side, as instancing needs.
    for (uint32_t i = first; i < end; ++i) instances_.push_back(matrices[records[i].matrix]);
    device_.UploadInstances(instances_.data(), static_cast<uint32_t>(instances_.size()));
    uint32_t i = first;
    while (i < end) {
        const auto& r = records[i];
        uint32_t j = i + 1;
        // A shadow map stores depth alone, so there the same sub-mesh merges whatever its
        // material.
        while (j < end && records[j].mesh == r.mesh && records[j].subMesh == r.subMesh &&
               (shadowPass ||
                (records[j].material == r.material && records[j].receiveShadows == r.receiveShadows)))
            ++j;
        DrawItem item;
        item.shadowCaster = shadowPass;
        item.material = r.material;
        item.receiveShadows = r.receiveShadows;
        item.mesh = r.mesh->DeviceMesh();
        item.firstIndex = r.firstIndex;
        item.indexCount = r.indexCount;
        item.topology = r.topology;
        // Relative to first, because the upload began there: with first = 10, a run of records 12
        // to 14 gets first instance 2 and a count of 3.
        item.firstInstance = i - first;
        item.instanceCount = j - i;
        if (!shadowPass) {
            Shader* shader = r.material->GetShader().get();
            if (std::find(failedShaders_.begin(), failedShaders_.end(), shader) != failedShaders_.end()) {
                i = j;
                continue;
            }
            try {
                item.program = shader->DeviceProgram();
            } catch (const std::exception& e) {
                // Reported once; objects with that shader are left out rather than failing every frame.
                failedShaders_.push_back(shader);
                Debug::LogError(e.what());
                i = j;
                continue;
            }
            item.lighting = shader->Lighting();
            if (const auto& tex = r.material->MainTexture(); tex && !tex->IsDestroyed())
                item.texture = tex->DeviceTexture();
        } else if (item.topology != MeshTopology::Triangles) {
            // Only triangles go into the shadow map; other topologies are skipped with their whole
            // run.
            i = j;
            continue;
        }
        device_.Draw(item);
        ++counter;
        i = j;
    }
}

void RenderPipeline::FillLights(const Camera& camera, FrameConstants& c) {
    const RenderSettings& rs = RenderSettings::Current();
    c.ambient = rs.ambientLight;
    if (rs.fog) {
        // Encodes the mode as FrameConstants expects it; without fog the field keeps its default
        // 0.
        c.fogMode = rs.fogMode == FogMode::Linear ? 1 : (rs.fogMode == FogMode::Exponential ? 2 : 3);
        c.fogColor = rs.fogColor;
        c.fogParams = Vector4(rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity, 0);
    }
    // Without an active main light the colour stays at its default black, so it adds no light.
    if (Light* main = Light::MainLight(); main && main->IsActiveAndEnabled()) {
        c.mainLightDirection = main->GetTransform()->Forward();
        c.mainLightColor = main->GetColor() * main->Intensity();
    }
    // The point lights nearest to the camera (by their reach) light the scene.
    const Vector3 eye = camera.GetTransform()->Position();
    pointLights_.clear();
    for (const Light* l : Light::ActiveLights())
        if (l->Type() == LightType::Point && !l->IsDestroyed() && l->IsActiveAndEnabled() &&
            l->Intensity() > 0)
            pointLights_.push_back(l);
    // Distance to the edge of the light's range, negative inside it. A light 20 m away with range
    // 15 scores 5 and comes before one 8 m away with range 1, which scores 7.
    auto reach = [&](const Light* l) {
        return Vector3::Distance(l->GetTransform()->Position(), eye) - l->Range();
    };
    const size_t n = std::min<size_t>(pointLights_.size(), kMaxPointLights);
    // Only the first n places are needed in order, so the rest is left unsorted.
    std::partial_sort(pointLights_.begin(), pointLights_.begin() + static_cast<std::ptrdiff_t>(n),
                      pointLights_.end(),
                      [&](const Light* a, const Light* b) { return reach(a) < reach(b); });
    c.pointLightCount = static_cast<int>(n);
    for (size_t i = 0; i < n; ++i) {
        const Light* l = pointLights_[i];
        c.pointLightPosRange[i] = Vector4(l->GetTransform()->Position(), l->Range());
        c.pointLightColor[i] = l->GetColor() * l->Intensity();
    }
}

// Renders the casters into the shadow map as seen along the light and fills the shadow fields of
// c. It leaves the shadow target and its own constants bound, so the caller has to restore both.
void RenderPipeline::RenderShadows(Camera& camera, Light& light, FrameConstants& c) {
    const RenderPipelineSettings& settings = RenderPipelineSettings::Current();
    const int res = ShadowMapSide(settings.ShadowResolution(), viewport_[2], viewport_[3]);
    // The map is kept between frames and made anew only when its side changes, for instance after
    // the view is resized.
    if (!shadowTarget_ || shadowResolution_ != res) {
        if (shadowTarget_) device_.DestroyTarget(shadowTarget_);
        TargetDesc desc;
        desc.width = desc.height = res;
        desc.color = TargetColorFormat::None;
        desc.depthBits = 24;
        desc.depthTexture = true;
        shadowTarget_ = device_.CreateTarget(desc);
        shadowResolution_ = res;
    }
    // A sphere around the shadowed part of the view keeps the map steady as the camera turns.
    const float nearZ = camera.NearClipPlane();
    // Shadows end at the shadow distance, so a nearer limit gives a smaller sphere and finer
    // texels.
    const float farZ = std::min(camera.FarClipPlane(), settings.ShadowDistance());
    Vector3 corners[8];
    int k = 0;
    for (float z : {nearZ, farZ})
        for (float y : {0.0f, 1.0f})
            for (float x : {0.0f, 1.0f}) corners[k++] = camera.ViewportToWorldPoint({x, y, z});
    Vector3 centre;
    for (const Vector3& p : corners) centre += p;
    centre = centre / 8.0f;
    float radius = 0;
    for (const Vector3& p : corners) radius = std::max(radius, Vector3::Distance(p, centre));
    // Rounding up to whole metres absorbs small float differences between frames, which would
    // otherwise change the texel size and make edges shimmer.
    radius = std::ceil(radius);

    const Quaternion rot = light.GetTransform()->Rotation();
    // The view is placed at the world origin, not at the camera, so the texel grid used below
    // stays put while the camera moves.
    const Matrix4x4 lightView = Matrix4x4::WorldToCamera(Vector3::zero(), rot);
    Vector3 cl = lightView.MultiplyPoint3x4(centre);
    const float texel = 2 * radius / res;
    // Whole texels only, so edges do not crawl while the camera moves.
    cl.x = std::floor(cl.x / texel) * texel;
    cl.y = std::floor(cl.y / texel) * texel;
    // Extends the volume towards the light, so that casters outside the sphere still throw their
    // shadows into it.
    const float nearPlane = cl.z - radius - kShadowCasterReach, farPlane = cl.z + radius;
    const Matrix4x4 lightProj =
        Matrix4x4::Ortho(cl.x - radius, cl.x + radius, cl.y - radius, cl.y + radius, nearPlane, farPlane);
    const Matrix4x4 lightVP = lightProj * lightView;

    shadow_.Reset(true, centre);
    const Frustum frustum(lightVP);
    // visible_ is the same buffer that Cull uses, which is fine because this pass is done with it
    // before Cull fills it again.
    list_.Visible(frustum.planes, light.CullingMask(), true, visible_);
    for (uint32_t i : visible_) {
        if (list_.Gone(i)) continue;
        const RenderList::Entry& k = list_[i];
        if (k.readyCount)
            shadow_.Add(list_.Ready(i), list_.ReadyCasts(i), k.readyCount, list_.Model(i));
        else if (k.prepared)
            shadow_.Add(*k.prepared, *k.renderer);
        else
            k.renderer->Collect(shadow_, camera);
    }
    auto& records = shadow_.Records();
    stats_.shadowCasters += static_cast<int>(records.size());
    // Depth alone: any order of the casters gives the same map; by mesh, like draws batch.
    keys_.clear();
    for (const auto& rec : records)
        keys_.push_back((static_cast<uint64_t>(static_cast<uint32_t>(rec.meshId)) << 8) |
                        static_cast<uint64_t>(rec.subMesh & 0xFF));
    // Equal keys are settled by index, so the order is fully determined by the keys.
    KeptSortOrder(keys_, true, shadowKeys_, shadowOrder_);
    ReorderRecords(records, shadowOrder_, sortedScratch_);

    device_.SetTarget(shadowTarget_);
    device_.SetViewport(0, 0, res, res);
    device_.SetScissor(0, 0, 0, 0);
    device_.Clear(false, Color::clear(), true);
    // Fresh constants, so the map is not set as a shadow texture while it is being drawn into.
    FrameConstants sc;
    sc.viewProjection = lightVP;
    device_.SetFrameConstants(sc);
    DrawRecords(records, shadow_.Matrices(), true, stats_.shadowDrawCalls);

    // World → shadow-map uv and depth, with the depth bias folded in.
    const float depthRange = farPlane - nearPlane;
    // The setting counts in texels: times the texel size it is metres, and divided by the depth
    // range it is a share of the 0 to 1 depth. A bias of 1 with texel 0.039 and range 180 gives
    // about 0.00022.
    const float biasZ = settings.ShadowDepthBias() * texel / depthRange;
    Matrix4x4 toUv;
    // Maps clip space from -1..1 to 0..1 by 0.5 * x + 0.5, so -1 becomes 0 and 1 stays 1.
    toUv(0, 0) = 0.5f;
    toUv(1, 1) = 0.5f;
    toUv(2, 2) = 0.5f;
    toUv(0, 3) = 0.5f;
    toUv(1, 3) = 0.5f;
    toUv(2, 3) = 0.5f - biasZ;
    // Switched on only here, once the map has been drawn; a camera that skips this function keeps
    // the default of no shadows.
    c.shadows = true;
    c.softShadows = settings.SupportsSoftShadows() && light.Shadows() == LightShadows::Soft;
    c.shadowStrength = light.ShadowStrength();
    c.shadowMatrix = toUv * lightVP;
    c.shadowTexture = device_.TargetTexture(shadowTarget_);
    c.shadowTexelSize = 1.0f / res;
    c.shadowNormalBias = settings.ShadowNormalBias() * texel;
}

void RenderPipeline::DrawDebugLines(const Camera&) {
    if (!DebugDraw::Enabled()) return;
    const auto& lines = DebugDrawLines::Get().lines;
    if (lines.empty()) return;
    // Index 0 holds the depth-tested lines and index 1 those drawn over everything, which
    // therefore come second. The buffers are members, so clearing them keeps their memory for the
    // next frame.
    for (int i = 0; i < 2; ++i) {
        linePoints_[i].clear();
        lineColors_[i].clear();
    }
    for (const auto& l : lines) {
        const int i = l.depthTest ? 0 : 1;
        linePoints_[i].push_back(l.from);
        linePoints_[i].push_back(l.to);
        lineColors_[i].push_back(l.color);
        lineColors_[i].push_back(l.color);
    }
    for (int i = 0; i < 2; ++i)
        if (!linePoints_[i].empty()) device_.DrawLines(linePoints_[i], lineColors_[i], i == 0);
}

// Binds all of a render texture, or the screen when it is null, with scissoring off.
void RenderPipeline::BindTexture(RenderTexture* texture) {
    if (texture) {
        device_.SetTarget(texture->DeviceTarget());
        device_.SetViewport(0, 0, texture->Width(), texture->Height());
    } else {
        int w = 0, h = 0;
        ScreenSize(w, h);
        device_.SetTarget(screenTarget_);
        device_.SetViewport(0, 0, w, h);
    }
    device_.SetScissor(0, 0, 0, 0);
}

void RenderPipeline::Execute(const CommandBuffer& buffer) {
    auto bind = [&](const RenderTargetIdentifier& id) {
        // Without a texture the meaning depends on the moment: the camera's target while one is
        // being drawn, otherwise the screen.
        if (id.cameraTarget || (!id.texture && currentCamera_)) {
            device_.SetTarget(currentTarget_);
            device_.SetViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
            device_.SetScissor(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        } else {
            BindTexture(id.texture);
        }
    };
    for (const CommandBuffer::Command& cmd : buffer.Commands()) {
        switch (cmd.kind) {
            case CommandBuffer::Kind::Blit: {
                // The target stays bound after the blit, so a following clear or mesh draw lands
                // in it too.
                bind(cmd.target);
                const uint32_t source =
                    cmd.source && !cmd.source->IsDestroyed() ? cmd.source->DeviceTexture() : 0;
                device_.Blit(source, false, cmd.material);
                ++stats_.blits;
                break;
            }
            case CommandBuffer::Kind::SetTarget:
                bind(cmd.target);
                break;
            case CommandBuffer::Kind::ClearTarget:
                // Clears whatever the commands before it have bound.
                device_.Clear(cmd.clearColor, cmd.color, cmd.clearDepth);
                break;
            case CommandBuffer::Kind::DrawMesh: {
                if (!cmd.mesh || !cmd.material || cmd.mesh->IsDestroyed()) break;
                // Builds a list of one record, so a mesh command goes through DrawRecords and gets
                // the same shader handling and counting as ordinary draws.
                commandRecord_.resize(1);
                commandRecord_[0] = RenderQueueBuilder::Record();
                commandRecord_[0].mesh = cmd.mesh;
                commandRecord_[0].material = cmd.material;
                commandRecord_[0].subMesh = cmd.subMesh;
                commandRecord_[0].topology = cmd.mesh->Topology(cmd.subMesh);
                cmd.mesh->SubMeshRange(cmd.subMesh, commandRecord_[0].firstIndex,
                                       commandRecord_[0].indexCount);
                commandMatrix_.assign(1, cmd.matrix);
                device_.SetFrameConstants(constants_);
                DrawRecords(commandRecord_, commandMatrix_, false, stats_.mainDrawCalls);
                break;
            }
        }
    }
}

void ScriptableRenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer) {
    pipeline_.Execute(buffer);
}

void ScriptableRenderer::EnqueuePass(ScriptableRenderPass* pass) {
    // The list holds plain pointers and does not own them, so a pass has to stay alive until its
    // camera has been drawn. Null is ignored.
    if (pass) passes_.push_back(pass);
}

}  // namespace hitch::platform
