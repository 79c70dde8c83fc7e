#pragma once

namespace hitch {

/// Registers the camera components that asset files name: "CameraEntity" (camera, cineBrain,
/// cameraSetting, entityVirtualCameraList [{cameraType, virtualCamera}]), "GameMainCamera",
/// "UIPerspectiveCamera" (formCanvas, camera, renderTargetImage). Safe to call again.
class CameraComponents {
public:
    static void Register();
};

}  // namespace hitch
