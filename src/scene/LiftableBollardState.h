#pragma once
#include <cstdint>

namespace hitch {

/// Where a liftable bollard is in its timed cycle.
enum class LiftableBollardState : int32_t { Down = 0, Up = 1, MoveUp = 2, MoveDown = 3 };

}  // namespace hitch
