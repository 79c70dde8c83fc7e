#pragma once

namespace hitch {

/// Registers the camera components that asset files name: "CameraEntity" (camera, cineBrain,
/// cameraSetting, entityVirtualCameraList [{cameraType, virtualCamera}]) and "GameMainCamera".
/// Safe to call again.
class CameraComponents {
public:
    static void Register();
};

}  // namespace hitch
