/*
 * Keeps the one active UI camera reachable through a file-level pointer and pauses its rendering
 * during advertisements. Enabling claims the pointer, finds the camera, adapts its rect and
 * subscribes to playback changes; disabling drops the subscription and the pointer and restores
 * the rect.
 */
#include "camera/UICamera.h"

#include "platform/core/GameObject.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/render/Camera.h"
#include "runtime/events/OnAdvertisementPlaybackChangedEventArgs.h"
#include "util/CommonUtility.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

namespace {
UICamera* current = nullptr;
}

UICamera* UICamera::Current() {
    return current;
}

void UICamera::EnableRendering(bool isEnable) {
    if (camera_) camera_->SetEnabled(isEnable);
}

void UICamera::OnEnable() {
    if (current && current != this) throw GameLogicException("只允许存在一个UICamera");
    current = this;
    camera_ = GetComponent<Camera>();
    if (!camera_) {
        // Releases the claim before throwing, so a failed enable doesn't block the next UI camera.
        current = nullptr;
        throw GameLogicException("UICamera无法找到相机" + GetGameObject()->Name());
    }
    CommonUtility::CameraRectAdapte(camera_);
    advertisementPlayback_ = Events()->Listen(OnAdvertisementPlaybackChangedEventArgs::UniqueId(),
                                              {this, &UICamera::OnAdvertisementPlaybackChanged});
}

void UICamera::OnAdvertisementPlaybackChanged(void*, EventArgs& e) {
    EnableRendering(!static_cast<OnAdvertisementPlaybackChangedEventArgs&>(e).IsPlaying());
}

void UICamera::OnDisable() {
    advertisementPlayback_.Reset();
    // An instance refused by the duplicate check must not clear the pointer of the active one.
    if (current == this) current = nullptr;
    CommonUtility::RestoreCameraRect(camera_);
}

}  // namespace hitch
