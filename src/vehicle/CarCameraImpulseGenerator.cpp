/*
 * Answers each collision-damage event with one impulse from the truck's shake source. The
 * subscription lasts from attach to detach. The handler reads nothing from the event, so the shake
 * does not depend on the hit points left.
 */
#include "vehicle/CarCameraImpulseGenerator.h"

#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/vcam/ImpulseSource.h"
#include "runtime/UniqueIdGenerator.h"
#include "runtime/events/OnCarGetCollisionDamageEventArgs.h"
#include "vehicle/CarEntity.h"

namespace hitch {

int CarCameraImpulseGenerator::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void CarCameraImpulseGenerator::OnComponentAttach() {
    SpecificLightweightComponent<CarEntity>::OnComponentAttach();
    damaged = platform::Events()->Listen(OnCarGetCollisionDamageEventArgs::UniqueId(),
                                         {this, &CarCameraImpulseGenerator::OnCarGetCollisionDamage});
}

void CarCameraImpulseGenerator::OnComponentDetach() {
    SpecificLightweightComponent<CarEntity>::OnComponentDetach();
    damaged.Reset();
}

void CarCameraImpulseGenerator::OnCarGetCollisionDamage(void*, platform::EventArgs&) {
    // The source is optional in the truck's template; without one the hit passes with no shake.
    if (auto* source = OwnerTyped()->CameraShakeSource()) source->GenerateImpulse();
}

}  // namespace hitch
