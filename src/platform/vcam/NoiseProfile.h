#pragma once
#include <vector>

#include "platform/math/Vector3.h"

namespace hitch::platform {

/// One wave of a noise channel: smooth Perlin noise, or a plain sine when `constant`.
struct NoiseComponent {
    float frequency = 0;  ///< Hz
    float amplitude = 0;  ///< metres for position, degrees for rotation
    bool constant = false;
};

/// A wave per axis. Position axes are the camera's right, up and forward; rotation axes are
/// pitch, yaw and roll.
struct NoiseChannel {
    NoiseComponent x, y, z;
};

/// The shape of a camera shake: layers of waves for position and for rotation, summed.
/// A PerlinNoise stage scales it by its amplitude and frequency gains.
struct NoiseProfile {
    std::vector<NoiseChannel> positionNoise;
    std::vector<NoiseChannel> orientationNoise;

    /// A hand-held sway: slow rotation wander with a little faster jitter, barely any position.
    static NoiseProfile Handheld();

    /// Sum of the layers at `time` (seconds, already scaled by the frequency gain); `phases`
    /// holds one phase per layer and axis, in the noise's input units.
    static Vector3 Evaluate(const std::vector<NoiseChannel>& layers, const Vector3* phases, double time);
    /// Smooth one-dimensional gradient noise in -1..1, 0 at whole numbers, period 256.
    static float Perlin(float x);
};

}  // namespace hitch::platform
