#pragma once
#include "platform/async/Task.h"
#include "platform/core/Object.h"
#include "runtime/SystemBase.h"

namespace hitch {

class CameraEntity;

/// Owns the level's camera entity: shows it, attaches the race-normal camera components, and
/// hides it when level unloading removes the system.
class LevelCameraSystem final : public SystemBase<LevelCameraSystem> {
public:
    static constexpr const char* kCameraAsset = "Camera/GameCamera";

    hitch::CameraEntity* CurrentCamera() const { return currentCamera.Get(); }
    /// Shows "Camera/GameCamera" in the "Camera" group, then attaches the target updater, the
    /// switcher and the race-normal behaviour, in that order.
    platform::Task<void> LoadAsync();
    static void AttachCameraComponents(hitch::CameraEntity* camera);

protected:
    void OnSystemDetached() override;

private:
    friend class SystemBase<LevelCameraSystem>;
    LevelCameraSystem() = default;
    platform::Ref<hitch::CameraEntity> currentCamera;
};

}  // namespace hitch
