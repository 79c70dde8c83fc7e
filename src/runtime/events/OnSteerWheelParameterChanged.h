/*
 * Carries one snapshot of the driving controls to the listeners, with the wheel angle in two forms
 * that the caller supplies. Create takes pooled args and fills all four fields. Clear leaves the
 * old values in place, so a field added here must also be assigned in Create, or a reused object
 * would show the previous event's value.
 */
#pragma once
#include "runtime/events/CarControlType.h"
#include "runtime/events/GameEvent.h"

namespace hitch {

/// The driving controls' state of this frame.
class OnSteerWheelParameterChanged final : public GameEvent<OnSteerWheelParameterChanged> {
public:
    // The getter CarControlType hides the enum of the same name inside this class, so the type
    // needs its hitch:: prefix here.
    static OnSteerWheelParameterChanged* Create(hitch::CarControlType controlType, bool isInReverseGear,
                                                float steerWheelRotateAngle,
                                                float steerWheelRotateAngleNormalized) {
        auto* e = platform::ReferencePool::Acquire<OnSteerWheelParameterChanged>();
        e->controlType_ = controlType;
        e->isInReverseGear_ = isInReverseGear;
        e->steerWheelRotateAngle_ = steerWheelRotateAngle;
        e->steerWheelRotateAngleNormalized_ = steerWheelRotateAngleNormalized;
        return e;
    }
    hitch::CarControlType CarControlType() const { return controlType_; }
    bool IsInReverseGear() const { return isInReverseGear_; }
    float SteerWheelRotateAngle() const { return steerWheelRotateAngle_; }
    float SteerWheelRotateAngleNormalized() const { return steerWheelRotateAngleNormalized_; }
    /// Every field is set again by the next Create.
    void Clear() override {}

private:
    hitch::CarControlType controlType_ = hitch::CarControlType::None;
    bool isInReverseGear_ = false;
    float steerWheelRotateAngle_ = 0;            ///< degrees
    float steerWheelRotateAngleNormalized_ = 0;  ///< -1…1
};

}  // namespace hitch
