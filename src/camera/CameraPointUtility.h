#pragma once
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {
class RectTransform;
}

namespace hitch {

/// Points on the screen or in the level, in a form rectangle's local space, through the
/// game's cameras.
class CameraPointUtility {
public:
    /// The screen point in the rectangle's local space, through the UI camera.
    static bool ScreenPointToLocalPointInRectangle(platform::RectTransform* rectTransform,
                                                   platform::Vector2 screenPosition,
                                                   platform::Vector2& localPoint);
    /// The same for a 3-D screen position; z is ignored.
    static bool ScreenPointToLocalPointInRectangle(platform::RectTransform* rectTransform,
                                                   platform::Vector3 screenPosition,
                                                   platform::Vector2& localPoint);
    /// A world point seen by the main game camera, in the rectangle's local space (through the
    /// UI camera's picture). Throws "场景中没有GameMainCamera" without a main game camera.
    static bool WorldPointToLocalPointInRectangle(platform::RectTransform* rectTransform,
                                                  platform::Vector3 worldPosition,
                                                  platform::Vector2& localPoint);
};

}  // namespace hitch
