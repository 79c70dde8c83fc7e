#pragma once
#include "platform/core/Component.h"
#include "platform/framework/EventService.h"
#include "platform/framework/EventSubscription.h"

namespace hitch::platform {
class Camera;
}

namespace hitch {

/// The camera that films the form canvases; every form makes it its canvas's world camera
/// and the form depth sort reads its far plane. Exactly one may be active.
class UICamera final : public platform::Component {
public:
    static UICamera* Current();
    platform::Camera* GetCamera() const { return camera_; }
    /// The pipeline data (camera type and stack) live on the camera itself.
    platform::Camera* CameraData() const { return camera_; }
    void EnableRendering(bool isEnable);

    /// Throws "只允许存在一个UICamera" for a second one, "UICamera无法找到相机" + name without a camera.
    void OnEnable() override;
    void OnDisable() override;

private:
    // Stops filming while an advertisement plays over the game.
    void OnAdvertisementPlaybackChanged(void* sender, platform::EventArgs& e);

    platform::Camera* camera_ = nullptr;
    platform::EventSubscription advertisementPlayback_;
};

}  // namespace hitch
