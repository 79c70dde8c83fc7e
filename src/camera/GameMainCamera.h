#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/framework/EventService.h"
#include "platform/math/Vector2Int.h"

namespace hitch::platform {
class Camera;
class RenderTexture;
}  // namespace hitch::platform

namespace hitch {

/// The camera that films the level. It renders either at screen size with the UI camera
/// stacked on it (native), or into a smaller off-screen texture that the UI camera's
/// "MainGameCameraBlit" pass stretches under the UI; and it stops while a full-screen form
/// is open or a caller turns it off. Exactly one may be active.
class GameMainCamera final : public platform::Component {
public:
    static GameMainCamera* Current();
    platform::Camera* Camera() const { return camera; }
    /// The pipeline data (camera type and stack) live on the camera itself.
    platform::Camera* CameraData() const { return camera; }
    platform::RenderTexture* TargetRenderTexture() const { return targetRenderTexture.get(); }
    const std::shared_ptr<platform::RenderTexture>& TargetRenderTextureShared() const {
        return targetRenderTexture;
    }
    bool IsRenderingEnabled() const { return isRenderingEnabled; }

    void EnableRendering(bool isEnable);
    /// Native path for a width within 1 pixel of 1080, else an off-screen texture of the size.
    void ApplyRenderSize(platform::Vector2Int renderSize);

    /// Whether a form covering the whole screen is open (the camera stops then). The UI, a
    /// layer above, answers while it exists; without an answer nothing covers the screen.
    using FullScreenCoverQuery = bool (*)();
    static void SetFullScreenCoverQuery(FullScreenCoverQuery query);

    /// Throws "主相机找不到camera " + name without a camera on the object.
    void Awake() override;
    /// Throws "场景中只能存在一个主相机。冲突: " + current + " and " + this for a second one.
    void OnEnable() override;
    void OnDisable() override;

private:
    void CheckWillRendering();
    void InternalEnableRendering(bool isEnable);
    void RestoreRenderSize();
    void ReleaseTargetTexture();
    void OnFormChanged(void* sender, platform::EventArgs& e);
    void OnQualityLevelChanged(void* sender, platform::EventArgs& e);
    void OnAdvertisementPlaybackChanged(void* sender, platform::EventArgs& e);

    platform::Camera* camera = nullptr;
    std::shared_ptr<platform::RenderTexture> targetRenderTexture;
    bool isRenderingEnabled = false;
    bool disableRenderingByUIForm = false;
    bool disableRenderingManually = false;
    platform::EventSubscription formOpened;
    platform::EventSubscription formClosed;
    platform::EventSubscription qualityChanged;
    platform::EventSubscription advertisementPlayback;
};

}  // namespace hitch
