#pragma once
#include <memory>
#include <vector>

#include "data/CameraSetting.h"
#include "data/CameraType.h"
#include "runtime/GameEntityLogic.h"

namespace hitch::platform {
class Camera;
class CameraBrain;
class FieldReader;
class VirtualCameraBase;
}  // namespace hitch::platform

namespace hitch {

/// A virtual camera of the camera template and the camera type it serves.
struct VirtualCameraCorrespond {
    hitch::CameraType cameraType = hitch::CameraType::None;
    platform::VirtualCameraBase* virtualCamera = nullptr;  ///< may be a mixing camera

    hitch::CameraType CameraType() const { return cameraType; }
    platform::VirtualCameraBase* VirtualCamera() const { return virtualCamera; }
};

/// The camera rig's entity logic: the level camera, its brain, the camera settings and the
/// template's virtual cameras. Its lightweight components pick and shape the shot.
class CameraEntity : public GameEntityLogic {
public:
    platform::Camera* Camera() const { return camera; }
    platform::CameraBrain* CineBrain() const { return cineBrain; }
    const hitch::CameraSetting* CameraSetting() const { return cameraSetting.get(); }
    const std::vector<VirtualCameraCorrespond>& EntityVirtualCameraList() const {
        return entityVirtualCameraList;
    }
    /// The switcher's current virtual camera; the switcher must be attached.
    platform::VirtualCameraBase* CurrentVirtualCamera() const;
    /// Does nothing without a CameraVirtualCameraSwitcher.
    void SwitchToVirtualCamera(hitch::CameraType cameraType);

    /// Reads the template's fields (the component registry's reader).
    static void Read(CameraEntity& entity, platform::FieldReader& reader);

    platform::Camera* camera = nullptr;
    platform::CameraBrain* cineBrain = nullptr;
    std::shared_ptr<hitch::CameraSetting> cameraSetting;
    std::vector<VirtualCameraCorrespond> entityVirtualCameraList;
};

}  // namespace hitch
