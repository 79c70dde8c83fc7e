#pragma once

namespace hitch {

/// Engine layers the vehicle relies on, and the collision matrix entries it needs.
class VehicleLayers {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kGroundLayer = 6;         ///< ground and roads: contacts never cost health
    static constexpr int kVehicleLayer = 7;        ///< truck and trailer colliders
    static constexpr int kLevelCompleteLayer = 8;  ///< level-complete triggers
    static constexpr int kAccurateAreaLayer = 9;   ///< precise-manoeuvring areas
    static constexpr int kKerbLayer = 10;          ///< kerbs and road edges: contacts never cost health
    /// The truck's accurate-area sphere: it only serves overlap queries, so it touches nothing
    /// (its reach must not fire the level-complete or release-guide triggers early).
    static constexpr int kProbeLayer = 11;
    /// What wheel rays may hit: everything but the vehicles, the area triggers and the probe.
    static constexpr int kWheelRayMask =
        ~((1 << kIgnoreRaycastLayer) | (1 << kVehicleLayer) | (1 << kLevelCompleteLayer) |
          (1 << kAccurateAreaLayer) | (1 << kProbeLayer));

    /// Keeps the probe layer out of every contact and trigger pair. Idempotent.
    static void ConfigureCollisionMatrix();
};

}  // namespace hitch
