#pragma once
#include "platform/math/Vector3.h"

namespace hitch::platform {

/// Exponential damping that gives the same path at any frame rate: after `dampTime` seconds
/// only 1 % of a step toward a still target remains, however the time is cut into frames.
struct Damper {
    /// The part of `initial` (the distance still to go) to cover in this frame. A damp time of
    /// 0 or a negative deltaTime (no previous frame) covers it all; a deltaTime of 0 covers nothing.
    static float Damp(float initial, float dampTime, float deltaTime);
    /// Per axis, each with its own damp time.
    static Vector3 Damp(Vector3 initial, Vector3 dampTime, float deltaTime);
};

}  // namespace hitch::platform
