#pragma once
#include <cstdint>

namespace hitch {

/// Where a timed lifting pole is in its cycle.
enum class LiftingPoleState : int32_t { Down = 0, Up = 1, MoveUp = 2, MoveDown = 3 };

}  // namespace hitch
