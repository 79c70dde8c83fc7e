#pragma once

namespace hitch {

/// Priorities of entity components, on the scale of ComponentPriority: lower runs earlier,
/// equal keeps attach order (FrontWheelAngle ranks level with ComponentPriority::Common).
struct EntityComponentPriority {
    static constexpr int FrontWheelAngle = 0;
    static constexpr int Common = 1;
};

}  // namespace hitch
