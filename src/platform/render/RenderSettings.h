#pragma once
#include "platform/math/Color.h"

namespace hitch::platform {

enum class FogMode { Linear, Exponential, ExponentialSquared };

/// Scene-wide lighting settings: ambient light and fog.
struct RenderSettings {
    Color ambientLight{0.45f, 0.47f, 0.52f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.75f, 0.80f, 0.88f, 1};
    float fogDensity = 0.01f;        ///< per metre (exponential modes)
    float fogStartDistance = 30.0f;  ///< metres (linear)
    float fogEndDistance = 150.0f;   ///< metres (linear)

    /// The settings in effect (one set per run).
    static RenderSettings& Current();
};

}  // namespace hitch::platform
