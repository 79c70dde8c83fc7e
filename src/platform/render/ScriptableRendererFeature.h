#pragma once
#include <vector>

#include "platform/render/ScriptableRenderPass.h"

namespace hitch::platform {

/// The renderer of one camera while it renders: features enqueue their passes here.
class ScriptableRenderer {
public:
    void EnqueuePass(ScriptableRenderPass* pass);
    RenderTargetIdentifier CameraColorTarget() const { return RenderTargetIdentifier::CameraTarget(); }
    /// Enqueued passes, cleared for every camera.
    std::vector<ScriptableRenderPass*>& Passes() { return passes_; }

private:
    std::vector<ScriptableRenderPass*> passes_;
};

/// Adds passes to the cameras that carry it. Create runs once, when the feature is added
/// to a camera; AddRenderPasses runs for every rendering of that camera while isActive.
class ScriptableRendererFeature {
public:
    virtual ~ScriptableRendererFeature() = default;
    bool isActive = true;
    virtual void Create() {}
    virtual void AddRenderPasses(ScriptableRenderer& renderer, const RenderingData& data) = 0;

private:
    friend class Camera;
    bool created_ = false;
};

}  // namespace hitch::platform
