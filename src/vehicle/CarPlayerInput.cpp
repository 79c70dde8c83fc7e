/*
 * Listens for the steering-wheel event from attach to detach and copies its three values into
 * fields that other components read through the getters. The values hold until the next event, so
 * a reader gets the last state sent, or the defaults before the first one.
 */
#include "vehicle/CarPlayerInput.h"

#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "runtime/UniqueIdGenerator.h"
#include "runtime/events/OnSteerWheelParameterChanged.h"
#include "vehicle/CarEntity.h"

namespace hitch {

int CarPlayerInput::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void CarPlayerInput::OnComponentAttach() {
    SpecificLightweightComponent<CarEntity>::OnComponentAttach();
    steerWheelChanged = platform::Events()->Listen(OnSteerWheelParameterChanged::UniqueId(),
                                                   {this, &CarPlayerInput::OnSteerWheelParameterChanged});
}

void CarPlayerInput::OnComponentDetach() {
    SpecificLightweightComponent<CarEntity>::OnComponentDetach();
    steerWheelChanged.Reset();
}

void CarPlayerInput::OnSteerWheelParameterChanged(void*, platform::EventArgs& e) {
    // The cast is unchecked and relies on this handler being subscribed under this event's id
    // alone.
    const auto& args = static_cast<const hitch::OnSteerWheelParameterChanged&>(e);
    controlType = args.CarControlType();
    steerNormalized = args.SteerWheelRotateAngleNormalized();
    isInReverseGear = args.IsInReverseGear();
}

}  // namespace hitch
