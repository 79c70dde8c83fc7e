#pragma once
#include <array>

namespace hitch::platform {
class Camera;
class Collider;
class RenderTexture;
}  // namespace hitch::platform

namespace hitch {

/// Shared game helpers and buffers.
class CommonUtility {
public:
    /// A reusable one-element collider buffer for non-allocating physics queries (main thread only).
    static std::array<platform::Collider*, 1>& CacheOneColliderArray();

    /// On a screen wider than 9:16, narrows the camera's viewport to the centred 9:16 area
    /// (x = (1 − s) / 2, width = s, full height); otherwise, or for no camera, nothing.
    static void CameraRectAdapte(platform::Camera* camera);
    /// Full viewport (0, 0, 1, 1); nothing for no camera.
    static void RestoreCameraRect(platform::Camera* camera);
    /// Clears the texture's colour and depth to transparent black (nothing for no texture).
    static void Clear(platform::RenderTexture* renderTexture);
};

}  // namespace hitch
