#pragma once
#include "platform/framework/EventArgs.h"
#include "platform/framework/EventSubscription.h"
#include "runtime/SpecificLightweightComponent.h"
#include "runtime/events/CarControlType.h"

namespace hitch {

class CarEntity;

/// Keeps the latest steering-wheel state sent by the driving controls. The controls send it
/// every frame and it arrives on the next one, so the input lags the wheel by one frame.
class CarPlayerInput final : public SpecificLightweightComponent<CarEntity> {
public:
    static int ClassId();
    int ID() const override { return ClassId(); }
    void OnComponentAttach() override;
    void OnComponentDetach() override;

    float SteerNormalized() const { return steerNormalized; }
    hitch::CarControlType ControlType() const { return controlType; }
    bool IsInReverseGear() const { return isInReverseGear; }

private:
    void OnSteerWheelParameterChanged(void* sender, platform::EventArgs& e);

    float steerNormalized = 0;  ///< -1 … 1
    hitch::CarControlType controlType = hitch::CarControlType::None;
    bool isInReverseGear = false;
    platform::EventSubscription steerWheelChanged;
};

}  // namespace hitch
