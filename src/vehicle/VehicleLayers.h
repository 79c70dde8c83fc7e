#pragma once
#include "util/GameLayers.h"

namespace hitch {

/// Engine layers the vehicle relies on, and the collision matrix entries it needs.
class VehicleLayers {
public:
    static constexpr int kIgnoreRaycastLayer = GameLayers::kIgnoreRaycast;
    static constexpr int kGroundLayer = GameLayers::kGround;
    static constexpr int kVehicleLayer = GameLayers::kVehicle;
    static constexpr int kLevelCompleteLayer = GameLayers::kLevelComplete;
    static constexpr int kAccurateAreaLayer = GameLayers::kAccurateArea;
    static constexpr int kKerbLayer = GameLayers::kKerb;
    /// Its reach must not fire the level-complete or release-guide triggers early.
    static constexpr int kProbeLayer = GameLayers::kProbe;
    /// What wheel rays may hit: everything but the vehicles, the area triggers and the probe.
    static constexpr int kWheelRayMask =
        ~((1 << kIgnoreRaycastLayer) | (1 << kVehicleLayer) | (1 << kLevelCompleteLayer) |
          (1 << kAccurateAreaLayer) | (1 << kProbeLayer));

    /// Keeps the probe layer out of every contact and trigger pair. Idempotent.
    static void ConfigureCollisionMatrix();
};

}  // namespace hitch
