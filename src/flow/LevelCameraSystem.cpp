/*
 * Shows the level's camera entity, keeps a reference to it once the show has succeeded, and hides
 * it again when the system is detached.
 */
#include "flow/LevelCameraSystem.h"

#include "camera/CameraBehaviourRaceNormal.h"
#include "camera/CameraEntity.h"
#include "camera/CameraTargetUpdaterRaceNormal.h"
#include "camera/CameraVirtualCameraSwitcher.h"
#include "platform/framework/Trackable.h"
#include "runtime/EntityGroupName.h"
#include "runtime/EntityUtility.h"
#include "util/GameLogicException.h"

namespace hitch {

void LevelCameraSystem::AttachCameraComponents(hitch::CameraEntity* camera) {
    camera->AddComponent(MakeLightweightComponent<CameraTargetUpdaterRaceNormal>());
    camera->AddComponent(MakeLightweightComponent<CameraVirtualCameraSwitcher>());
    camera->AddComponent(MakeLightweightComponent<CameraBehaviourRaceNormal>());
}

platform::Task<void> LevelCameraSystem::LoadAsync() {
    // The system may be removed while the show is pending; it then keeps nothing it shows.
    const platform::LifeWatch alive = platform::LifeWatch::For<LevelCameraSystem>(this);
    hitch::CameraEntity* camera =
        co_await EntityUtility::ShowEntityAsync<hitch::CameraEntity>(kCameraAsset, EntityGroupName::Camera);
    if (!camera) throw GameLogicException(std::string("The camera ") + kCameraAsset + " could not be shown");
    // The watch is a local, so it can be asked even when the system is gone, and it must be asked
    // before any member is touched. Detaching has already run by then and knew nothing of this
    // camera, so it's hidden here.
    if (!alive.Alive()) {
        EntityUtility::HideEntity(camera);
        co_return;
    }
    currentCamera = camera;
    AttachCameraComponents(camera);
}

void LevelCameraSystem::OnSystemDetached() {
    // The reference is empty when loading never got as far as storing the camera.
    if (hitch::CameraEntity* camera = currentCamera.Get()) EntityUtility::HideEntity(camera);
    currentCamera = nullptr;
}

}  // namespace hitch
