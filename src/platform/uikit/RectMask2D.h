#pragma once
#include "platform/core/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace hitch::platform {

class Camera;
class RectTransform;
class Transform;

/// Clips the graphics of its object and of everything under it to its rectangle: the UI
/// renderer draws them through a scissor rectangle (skipping those wholly outside), and the
/// event system does not hit their parts outside it. Masks nest by intersection. Meant for
/// screen-aligned rectangles (a rotated mask clips to its screen bounds).
class RectMask2D final : public Component {
public:
    /// This mask's rectangle in screen pixels (origin bottom left); `camera` is the canvas's
    /// event camera, null for a canvas in pixel space.
    Rect ScreenRect(const Camera* camera) const;

    /// The screen rectangle the active masks from `t` upwards leave visible; false when no
    /// mask clips `t`. The rectangle may be empty.
    static bool ClipRect(const Transform* t, const Camera* camera, Rect& out);
    /// Whether a screen point is inside every active mask from `t` upwards.
    static bool Passes(const Transform* t, Vector2 screenPoint, const Camera* camera);

    void OnEnable() override { ++enabledCount_; }
    void OnDisable() override { --enabledCount_; }

private:
    static inline int enabledCount_ = 0;  ///< lets screens without masks skip the walk up
};

}  // namespace hitch::platform
