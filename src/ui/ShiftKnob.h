#pragma once
#include "platform/tween/Tween.h"
#include "runtime/events/CarControlType.h"
#include "ui/StaticUIElement.h"

namespace hitch::platform {
class FieldReader;
class GameObject;
class RectTransform;
}  // namespace hitch::platform

namespace hitch {

/// The gear knob: a click toggles drive and reverse and slides the knob to its slot.
class ShiftKnob final : public StaticUIElement {
public:
    static void Read(ShiftKnob& component, platform::FieldReader& reader);

    platform::GameObject* clickArea = nullptr;
    platform::RectTransform* driveSlotTransform = nullptr;
    platform::RectTransform* reverseSlotTransform = nullptr;
    platform::RectTransform* knobTransform = nullptr;
    float shiftAnimationDuration = 0.5f;  ///< seconds

    CarControlType ControlType() const { return controlType; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    /// A knob key or pad button switches the knob as a click does.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClick();

private:
    CarControlType controlType = CarControlType::Drive;
    platform::TweenHandle knobTween;
};

}  // namespace hitch
