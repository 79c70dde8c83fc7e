#pragma once
#include "runtime/events/CarControlType.h"
#include "runtime/events/GameEvent.h"

namespace hitch {

/// The shift knob was clicked.
class OnKnobShiftEventArgs final : public GameEvent<OnKnobShiftEventArgs> {
public:
    static OnKnobShiftEventArgs* Create(CarControlType controlType) {
        auto* e = platform::ReferencePool::Acquire<OnKnobShiftEventArgs>();
        e->controlType_ = controlType;
        return e;
    }
    CarControlType ControlType() const { return controlType_; }
    /// Every field is set again by the next Create.
    void Clear() override {}

private:
    CarControlType controlType_ = CarControlType::None;
};

}  // namespace hitch
