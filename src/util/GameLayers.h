#pragma once
#include "platform/physics/Physics.h"

namespace hitch {

/// The engine layers of the game's objects, the one place their numbers are written in C++.
/// The content generators under tools/ write the same numbers into templates and levels;
/// GameLayersTest keeps the two in step.
struct GameLayers {
    /// Triggers that wheel rays and default queries pass through (the engine's own layer).
    static constexpr int kIgnoreRaycast = platform::LayerMask::kIgnoreRaycastLayer;
    static constexpr int kUI = 5;             ///< canvases and their cameras
    static constexpr int kGround = 6;         ///< ground and roads: contacts never cost health
    static constexpr int kVehicle = 7;        ///< truck and trailer colliders
    static constexpr int kLevelComplete = 8;  ///< level-complete triggers
    static constexpr int kAccurateArea = 9;   ///< precise-manoeuvring areas
    /// Kerbs, road edges and the moving barrier parts: contacts never cost health.
    static constexpr int kKerb = 10;
    /// The truck's accurate-area sphere: it only serves overlap queries and touches nothing.
    static constexpr int kProbe = 11;
};

}  // namespace hitch
