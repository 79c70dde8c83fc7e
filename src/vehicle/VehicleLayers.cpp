/*
 * Turns off collisions between the probe layer and all 32 layers, itself included.
 */
#include "vehicle/VehicleLayers.h"

#include "platform/physics/Physics.h"

namespace hitch {

void VehicleLayers::ConfigureCollisionMatrix() {
    for (int layer = 0; layer < 32; ++layer)
        platform::Physics::IgnoreLayerCollision(kProbeLayer, layer, true);
}

}  // namespace hitch
