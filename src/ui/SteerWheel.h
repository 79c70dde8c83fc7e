#pragma once
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/uikit/PointerEventData.h"
#include "ui/StaticUIElement.h"

namespace hitch::platform {
class FieldReader;
class GameObject;
class PointerEventData;
class RectTransform;
}  // namespace hitch::platform

namespace hitch {

/// The on-screen steering wheel: one finger turns it by dragging around its centre
/// (clockwise positive, clamped to the limit); released, it springs back to centre.
class SteerWheel final : public StaticUIElement {
public:
    static void Read(SteerWheel& component, platform::FieldReader& reader);

    platform::GameObject* touchArea = nullptr;
    platform::RectTransform* wheelRectTransform = nullptr;
    float steerWheelResetRotateSpeed = 90;   ///< degrees per second back to centre when released
    float steerWheelRotateAngleLimit = 100;  ///< degrees either way
    float keySteerSpeed = 200;               ///< degrees per second while a steering key is down
    float stickSteerSpeed = 400;             ///< degrees per second toward the stick's angle

    /// Pointer id of the keys and pads holding the wheel (pointers are the mouse, 0, and touches, 1…).
    static constexpr int DesktopPointerId = -1;

    float SteerWheelRotateAngleLimit() const { return steerWheelRotateAngleLimit; }
    float AccumulateRotateAngle() const { return accumulateRotateAngle; }
    bool IsTouching() const { return static_cast<bool>(currentPointerEventData); }

    void OnInit(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClose() override;

private:
    void OnPointerDown(platform::PointerEventData& data);
    void OnPointerUp(platform::PointerEventData& data);
    void OnDrag(platform::PointerEventData& data);
    /// Keys and pads hold and turn the wheel as a finger would.
    void UpdateDesktopControls(float elapseSeconds);
    /// The wheel's centre on screen, pixels.
    platform::Vector2 ScreenCentre() const;
    /// A touch at `at` would reach the wheel (no fade, loading screen or form covers it).
    bool Reachable(platform::Vector2 at);
    void HandlePlayerTouchDown(platform::PointerEventData& data);
    void HandlePlayerTouchUp(platform::PointerEventData& data);
    void HandlePlayerDrag(platform::PointerEventData& data);
    /// Unit direction from the wheel's centre to the pointer, in the wheel parent's space.
    platform::Vector3 DirectionTo(const platform::PointerEventData& data) const;

    platform::Vector3 lastDragSteerWheelTransformToDragPointDirection;
    float accumulateRotateAngle = 0;  ///< degrees, positive clockwise on screen
    std::shared_ptr<platform::PointerEventData> currentPointerEventData;
    std::shared_ptr<platform::PointerEventData> desktopPointer;  ///< made at init
    std::vector<platform::RaycastResult> hits;
    bool desktopHolding = false;
    bool desktopSteering = false;  ///< a key or the stick turned the wheel this frame
};

}  // namespace hitch
