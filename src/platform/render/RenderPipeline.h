#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/render/CommandBuffer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderQueueBuilder.h"
#include "platform/render/ScriptableRendererFeature.h"

namespace hitch::platform {

class Camera;
class Light;
struct PreparedDraws;

/// Figures of the last rendered frame.
struct RenderStats {
    struct CameraStat {
        const Camera* camera = nullptr;
        int internalWidth = 0, internalHeight = 0;  ///< pixels the camera drew at
        bool hdr = false;
        int drawCalls = 0;
    };
    int shadowDrawCalls = 0;
    int mainDrawCalls = 0;  ///< every camera pass, blits not included
    int blits = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
    int shadowCasters = 0;
    std::vector<CameraStat> cameras;
    void Reset();
};

/// Our render pipeline: for each Base camera by depth (with its Overlay stack), frustum
/// culling, sorting, batching by material and mesh (instancing), the main-light shadow map,
/// renderer-feature passes, transparents and particles, HDR tone mapping and render scale.
class RenderPipeline {
public:
    explicit RenderPipeline(RenderDevice& device);
    ~RenderPipeline();
    static RenderPipeline* Current();

    /// Renders every camera; screenTarget 0 is the window, otherwise an off-screen target.
    void RenderFrame(uint32_t screenTarget, int screenWidth, int screenHeight);
    /// Renders one camera (and its stack when it is Base) into its own target now.
    void RenderCamera(Camera& camera);
    const RenderStats& Stats() const { return stats_; }
    /// Times the renderer list was gathered anew rather than followed (a test's figure).
    uint64_t RenderListRebuilds() const { return list_.Rebuilds(); }
    RenderDevice& Device() { return device_; }

    /// Size of the screen being rendered (cameras without a target texture use it).
    static void ScreenSize(int& width, int& height);
    static void SetScreenSize(int width, int height);

    /// Runs commands against the target of the camera being rendered (or the active texture).
    void Execute(const CommandBuffer& buffer);
    /// Makes a render texture's target current (null: the screen).
    void BindTexture(RenderTexture* texture);

private:
    struct CameraFrame;
    struct Pooled;
    void RenderBase(Camera& camera, uint32_t screenTarget, int screenWidth, int screenHeight);
    void RenderOne(Camera& camera, CameraFrame& frame, bool overlay);
    /// Takes every live renderer's bounds and layer once for all cameras and passes of a frame.
    void GatherRenderers();
    /// Fills main_ with the visible renderers' draws; returns the index of the first transparent one.
    size_t Cull(Camera& camera, const Matrix4x4& viewProjection, Vector3 eye);
    void Rebind();
    void DrawRecords(std::vector<RenderQueueBuilder::Record>& records, const std::vector<Matrix4x4>& matrices,
                     bool shadowPass, int& counter, uint32_t firstRecord = 0,
                     uint32_t endRecord = UINT32_MAX);
    void RenderShadows(Camera& camera, Light& light, FrameConstants& constants);
    void FillLights(const Camera& camera, FrameConstants& constants);
    void RunPasses(RenderPassEvent from, RenderPassEvent to, const RenderingData& data);
    void DrawDebugLines(const Camera& camera);
    uint32_t AcquireTarget(int width, int height, TargetColorFormat format, int depthBits);
    void ReleasePooledTargets();

    RenderDevice& device_;
    RenderStats stats_;
    RenderQueueBuilder main_, shadow_;
    RenderList list_;                          ///< the live renderers, shared by a frame's cameras and passes
    std::vector<uint32_t> visible_;            ///< list entries a pass sees
    std::vector<uint8_t> sizeClasses_;         ///< per list entry, for the opaque sort
    std::vector<uint64_t> sizeClassVersions_;  ///< the entry versions they were taken at
    // Orders of the last sorts with the keys they sorted: the same keys give the same order, and
    // from one frame to the next the keys mostly stay the same.
    std::vector<uint64_t> keys_, opaqueKeys_, shadowKeys_;
    std::vector<uint32_t> opaqueOrder_, shadowOrder_;
    std::vector<RenderQueueBuilder::Record> sortedScratch_;
    std::vector<Camera*> cameras_;
    std::vector<const Light*> pointLights_;
    std::vector<Vector3> linePoints_[2];
    std::vector<Color> lineColors_[2];
    std::vector<const void*> failedShaders_;
    std::vector<RenderQueueBuilder::Record> commandRecord_;
    std::vector<RenderQueueBuilder::Record> sortScratch_;  ///< the record sorts' buffer, kept
    std::vector<Matrix4x4> commandMatrix_;
    uint32_t screenTarget_ = 0;
    std::vector<Matrix4x4> instances_;
    ScriptableRenderer renderer_;
    std::vector<std::unique_ptr<Pooled>> pool_;
    uint32_t shadowTarget_ = 0;
    int shadowResolution_ = 0;
    // The target commands draw into while a camera renders.
    uint32_t currentTarget_ = 0;
    int currentWidth_ = 0, currentHeight_ = 0;
    int viewport_[4] = {};
    FrameConstants constants_;
    Camera* currentCamera_ = nullptr;
};

}  // namespace hitch::platform
