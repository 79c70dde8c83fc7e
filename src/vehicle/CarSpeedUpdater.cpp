/*
 * Stores the length of the body's whole velocity on each physics step, so sideways and vertical
 * motion count and reversing reads positive.
 */
#include "vehicle/CarSpeedUpdater.h"

#include "platform/physics/Rigidbody.h"
#include "runtime/UniqueIdGenerator.h"
#include "vehicle/CarEntity.h"

namespace hitch {

int CarSpeedUpdater::ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

void CarSpeedUpdater::OnFixedUpdate(float, float) {
    speed = OwnerTyped()->Rigidbody()->Velocity().magnitude();
}

}  // namespace hitch
