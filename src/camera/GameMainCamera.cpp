/*
 * Decides whether the main game camera draws, and at what size. Form events, advertisement
 * playback and EnableRendering lead to CheckWillRendering, which weighs the reasons against
 * drawing, and InternalEnableRendering then acts only on a change. While drawing, the camera
 * either goes straight to the screen with the UI camera stacked on it, or fills a texture of the
 * preferred size while the UI camera stands as a base camera of its own. One instance is current
 * at a time, from its OnEnable to its OnDisable.
 */
#include "camera/GameMainCamera.h"

#include <cstdlib>
#include <string>

#include "camera/UICamera.h"
#include "platform/core/GameObject.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "runtime/events/OnAdvertisementPlaybackChangedEventArgs.h"
#include "runtime/events/OnFormClosedEventArgs.h"
#include "runtime/events/OnFormOpenedEventArgs.h"
#include "services/OnQualityLevelChangedEventArgs.h"
#include "services/QualitySystem.h"
#include "util/CommonUtility.h"
#include "util/GameLogicException.h"

namespace hitch {

using namespace platform;

namespace {
GameMainCamera* current = nullptr;
// While this is null, no form counts as covering the screen.
GameMainCamera::FullScreenCoverQuery fullScreenCoverQuery = nullptr;
constexpr int kNativeWidth = 1080;  ///< pixels
}  // namespace

void GameMainCamera::SetFullScreenCoverQuery(FullScreenCoverQuery query) {
    // The new query is not asked here; it takes effect the next time CheckWillRendering runs.
    fullScreenCoverQuery = query;
}

GameMainCamera* GameMainCamera::Current() {
    return current;
}

void GameMainCamera::Awake() {
    camera = GetComponent<platform::Camera>();
    if (!camera) throw GameLogicException("主相机找不到camera " + GetGameObject()->Name());
    camera->SetEnabled(false);
}

void GameMainCamera::OnEnable() {
    // Throws before current or a subscription is set, so a refused second camera has nothing to
    // undo and the first one stays current.
    if (current && current != this)
        throw GameLogicException("场景中只能存在一个主相机。冲突: " + current->GetGameObject()->Name() +
                                 " and " + GetGameObject()->Name());
    current = this;
    // Settles the state now, since the events report only later changes.
    CheckWillRendering();
    EventService* events = Events();
    formOpened = events->Listen(OnFormOpenedEventArgs::UniqueId(), {this, &GameMainCamera::OnFormChanged});
    formClosed = events->Listen(OnFormClosedEventArgs::UniqueId(), {this, &GameMainCamera::OnFormChanged});
    qualityChanged = events->Listen(OnQualityLevelChangedEventArgs::UniqueId(),
                                    {this, &GameMainCamera::OnQualityLevelChanged});
    advertisementPlayback = events->Listen(OnAdvertisementPlaybackChangedEventArgs::UniqueId(),
                                           {this, &GameMainCamera::OnAdvertisementPlaybackChanged});
}

void GameMainCamera::OnDisable() {
    formOpened.Reset();
    formClosed.Reset();
    qualityChanged.Reset();
    advertisementPlayback.Reset();
    if (current != this) return;  // a refused second camera leaves the current one alone
    // Besides stopping the camera, this frees its texture and makes the UI camera a base camera,
    // so that the UI does not depend on a camera that is going away.
    InternalEnableRendering(false);
    current = nullptr;
}

void GameMainCamera::OnFormChanged(void*, EventArgs&) {
    CheckWillRendering();
}

void GameMainCamera::OnQualityLevelChanged(void*, EventArgs&) {
    if (QualitySystem* quality = QualitySystem::Current())
        ApplyRenderSize(quality->GameCameraPreferRenderingSize());
}

void GameMainCamera::OnAdvertisementPlaybackChanged(void*, EventArgs& e) {
    EnableRendering(!static_cast<OnAdvertisementPlaybackChangedEventArgs&>(e).IsPlaying());
}

void GameMainCamera::EnableRendering(bool isEnable) {
    // Playback events and direct calls share this one flag, so the latest of them decides.
    disableRenderingManually = !isEnable;
    CheckWillRendering();
}

void GameMainCamera::CheckWillRendering() {
    // A covering form wins over the manual flag but leaves it alone. Once the cover is gone,
    // drawing resumes only if it is not switched off by that flag.
    if (fullScreenCoverQuery && fullScreenCoverQuery()) {
        disableRenderingByUIForm = true;
        InternalEnableRendering(false);
        return;
    }
    disableRenderingByUIForm = false;
    InternalEnableRendering(!disableRenderingManually);
}

void GameMainCamera::InternalEnableRendering(bool isEnable) {
    // Repeated requests stop here, so form events that change nothing do not rebuild the render
    // texture.
    if (isRenderingEnabled == isEnable) return;
    isRenderingEnabled = isEnable;
    if (camera) camera->SetEnabled(isEnable);
    if (isEnable) {
        // The size is applied on each switch-on, because switching off released the texture and
        // emptied the stack.
        QualitySystem* quality = QualitySystem::Current();
        ApplyRenderSize(quality ? quality->GameCameraPreferRenderingSize()
                                : QualitySystem::DefaultRenderingSize());
        return;
    }
    // The UI camera may have been an overlay in this camera's stack, so it becomes a base camera
    // before that stack is cleared.
    if (UICamera* ui = UICamera::Current(); ui && ui->GetCamera())
        ui->GetCamera()->SetRenderType(CameraRenderType::Base);
    if (camera) {
        camera->ClearStack();
        camera->SetRenderType(CameraRenderType::Overlay);
        camera->SetTargetTexture(nullptr);
    }
    ReleaseTargetTexture();
}

void GameMainCamera::ApplyRenderSize(Vector2Int renderSize) {
    if (!camera) return;
    // Only the width is compared, with one pixel of tolerance: 1079 to 1081 draws straight to the
    // screen, while 720 is 360 away and gets a texture.
    if (std::abs(renderSize.x - kNativeWidth) <= 1) {
        RestoreRenderSize();
        return;
    }
    platform::Camera* uiCamera = UICamera::Current() ? UICamera::Current()->GetCamera() : nullptr;
    if (uiCamera) uiCamera->SetRenderType(CameraRenderType::Base);
    camera->SetRenderType(CameraRenderType::Base);
    camera->ClearStack();
    // The camera lets go of the old texture before it is destroyed, and the new one is made only
    // after that.
    camera->SetTargetTexture(nullptr);
    ReleaseTargetTexture();
    targetRenderTexture =
        std::make_shared<RenderTexture>(renderSize.x, renderSize.y, 32, RenderTextureFormat::Default);
    targetRenderTexture->SetName("GameCameraTarget_(" + std::to_string(renderSize.x) + ", " +
                                 std::to_string(renderSize.y) + ")");
    camera->SetTargetTexture(targetRenderTexture);
    CommonUtility::RestoreCameraRect(camera);
}

void GameMainCamera::RestoreRenderSize() {
    platform::Camera* uiCamera = UICamera::Current() ? UICamera::Current()->GetCamera() : nullptr;
    if (uiCamera) uiCamera->SetRenderType(CameraRenderType::Overlay);
    camera->SetRenderType(CameraRenderType::Base);
    // Without a UI camera the stack is still emptied, as it may hold one from an earlier call.
    if (uiCamera)
        camera->SetStack(std::vector<platform::Camera*>{uiCamera});
    else
        camera->ClearStack();
    camera->SetTargetTexture(nullptr);
    ReleaseTargetTexture();
    CommonUtility::CameraRectAdapte(camera);
}

void GameMainCamera::ReleaseTargetTexture() {
    // There is no texture while the camera draws to the screen, so callers need not check first.
    if (!targetRenderTexture) return;
    Object::Destroy(targetRenderTexture.get());
    targetRenderTexture.reset();
}

}  // namespace hitch
