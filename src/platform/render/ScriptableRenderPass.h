#pragma once
#include <string>

#include "platform/render/CommandBuffer.h"

namespace hitch::platform {

class Camera;
class RenderPipeline;

/// When a pass runs within a camera's rendering.
enum class RenderPassEvent {
    BeforeRendering = 0,
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    AfterRendering = 1000,
};

/// What a pass knows of the camera being rendered.
struct RenderingData {
    Camera* camera = nullptr;
    RenderTargetIdentifier cameraColorTarget = RenderTargetIdentifier::CameraTarget();
    int targetWidth = 0, targetHeight = 0;  ///< pixels of the camera's internal target
    bool isOverlay = false;
};

/// Runs command buffers against the camera being rendered.
class ScriptableRenderContext {
public:
    explicit ScriptableRenderContext(RenderPipeline& pipeline) : pipeline_(pipeline) {}
    /// Executes the commands now, in order.
    void ExecuteCommandBuffer(const CommandBuffer& buffer);

private:
    RenderPipeline& pipeline_;
};

/// A step of a renderer feature, scheduled at `renderPassEvent`.
class ScriptableRenderPass {
public:
    virtual ~ScriptableRenderPass() = default;
    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    virtual void Execute(ScriptableRenderContext& context, const RenderingData& data) = 0;
};

}  // namespace hitch::platform
