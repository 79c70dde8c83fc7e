/*
 * Copies the game camera's off-screen texture into the colour target of the camera that carries
 * this feature, ahead of its opaque drawing, so that what it draws lands on top. One pass object
 * is created and enqueued again for each render, with its destination refreshed first.
 */
#include "camera/UICameraRenderFeature.h"

#include <string>

#include "camera/GameMainCamera.h"
#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/RenderTexture.h"

namespace hitch {

using namespace platform;

void UICameraRenderFeature::Create() {
    customPass = std::make_unique<CustomRenderPass>();
    customPass->renderPassEvent = RenderPassEvent::BeforeRenderingOpaques;
}

void UICameraRenderFeature::AddRenderPasses(ScriptableRenderer& renderer, const RenderingData&) {
    if (!customPass) Create();
    customPass->sourceRenderTargetIdentifier = renderer.CameraColorTarget();
    // The renderer gets a raw pointer while the feature keeps ownership, so the feature must
    // outlive the queued pass.
    renderer.EnqueuePass(customPass.get());
}

void UICameraRenderFeature::CustomRenderPass::Execute(ScriptableRenderContext& context,
                                                      const RenderingData&) {
    GameMainCamera* main = GameMainCamera::Current();
    // Without an off-screen texture, as on the native path, there is nothing to copy.
    if (!main || !main->TargetRenderTexture()) return;
    static const std::string name = PassName;
    CommandBuffer* cmd = CommandBufferPool::Get(name);
    cmd->Blit(main->TargetRenderTexture(), sourceRenderTargetIdentifier);
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(cmd);
    ++executedBlitCount;
}

UICameraRenderFeature* UICameraRenderFeature::EnsureOn(Camera* camera) {
    if (!camera) return nullptr;
    // Returning an existing feature makes repeated calls harmless; a second one would blit the
    // same texture twice.
    for (const auto& f : camera->RendererFeatures())
        if (auto* mine = dynamic_cast<UICameraRenderFeature*>(f.get())) return mine;
    auto feature = std::make_shared<UICameraRenderFeature>();
    UICameraRenderFeature* raw = feature.get();
    camera->AddRendererFeature(std::move(feature));
    return raw;
}

}  // namespace hitch
