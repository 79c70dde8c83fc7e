#pragma once
#include <array>
#include "platform/async/RoutineRunner.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {
class Camera;
class Collider;
class RectTransform;
}  // namespace hitch::platform

namespace hitch {

/// Small stateless helpers shared across the game. The game is laid out for a 9:16 portrait
/// screen; a wider screen shows it in a centred 9:16 column.
class CommonUtility {
public:
    /// A reusable one-element collider buffer for non-allocating physics queries (main thread only).
    static std::array<platform::Collider*, 1>& CacheOneColliderArray();
    /// Width ÷ height > 0.5625.
    static bool IsWidthScreen();
    /// The share of the width a centred 9:16 column takes on a wide screen, else 1.
    static float WidthScreenWidthScale();
    /// On a wide screen, narrows the camera's viewport to the centred 9:16 column.
    static void CameraRectAdapte(platform::Camera* camera);
    /// Viewport 0, 0, 1, 1.
    static void RestoreCameraRect(platform::Camera* camera);
    /// The safe area differs from the full screen in width or height.
    static bool ScreenHaveNotch();
    /// The screen point in the rectangle's local space, through the UI camera.
    static bool ScreenPointToLocalPointInRectangle(platform::RectTransform* rectTransform,
                                                   platform::Vector2 screenPosition, platform::Vector2& localPoint);
    /// The same for a 3-D screen position; z is ignored.
    static bool ScreenPointToLocalPointInRectangle(platform::RectTransform* rectTransform,
                                                   platform::Vector3 screenPosition, platform::Vector2& localPoint);

    /// Step-per-frame routines on the CoroutineSystem; a null handle when it does not exist.
    static platform::RoutineHandle StartCoroutine(platform::Routine routine);
    static void StopCoroutine(platform::RoutineHandle handle);
    /// Stops the routine when `target` (an engine object or a Trackable) is destroyed.
    template <class T>
    static void BindTarget(platform::RoutineHandle handle, const T* target) {
        platform::RoutineRunner::BindTarget(handle, target);
    }
    static void KillCoroutine(const void* target);
};

}  // namespace hitch
