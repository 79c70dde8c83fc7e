#pragma once
#include <memory>

#include "platform/render/ScriptableRendererFeature.h"

namespace hitch::platform {
class Camera;
}

namespace hitch {

/// The UI camera's renderer feature: before opaques, stretches the main game camera's
/// off-screen picture over the UI camera's colour target, so the UI draws over the level.
class UICameraRenderFeature final : public platform::ScriptableRendererFeature {
public:
    class CustomRenderPass final : public platform::ScriptableRenderPass {
    public:
        static constexpr const char* PassName = "MainGameCameraBlit";
        /// Nothing unless a main game camera renders off-screen.
        void Execute(platform::ScriptableRenderContext& context,
                     const platform::RenderingData& data) override;
        platform::RenderTargetIdentifier sourceRenderTargetIdentifier;
        int ExecutedBlitCount() const { return executedBlitCount; }

    private:
        int executedBlitCount = 0;
    };

    void Create() override;
    void AddRenderPasses(platform::ScriptableRenderer& renderer,
                         const platform::RenderingData& data) override;
    const CustomRenderPass* Pass() const { return customPass.get(); }

    /// Adds the feature to the camera unless it already carries one; returns it.
    static UICameraRenderFeature* EnsureOn(platform::Camera* camera);

private:
    std::unique_ptr<CustomRenderPass> customPass;
};

}  // namespace hitch
