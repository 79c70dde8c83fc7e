#pragma once
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {

class Camera;
class RectTransform;

/// Conversions between screen pixels (origin bottom left) and UI rectangles. `camera` is the
/// canvas's event camera; null means a canvas in pixel space.
class RectTransformUtility {
public:
    /// The point where the screen point's ray meets the rectangle's plane, in world space.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    /// The same point in the rectangle's local space (origin at its pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    /// Whether the screen point falls on the rectangle as drawn (every scale and rotation up the
    /// chain applied); a rectangle of no size, or scaled to nothing, contains no point.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera);
    /// A world point seen by the camera, in screen pixels (pixel space without a camera).
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
    /// The ray through a screen point: from the camera, or along +z in pixel space.
    static void ScreenPointToRay(const Camera* camera, Vector2 screenPoint, Vector3& origin,
                                 Vector3& direction);
};

}  // namespace hitch::platform
