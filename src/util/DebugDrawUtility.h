#pragma once
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hitch {

/// Developer drawing in the development views: lines, arrows, circles, wire cubes and cones,
/// built from the platform's debug lines (they cost nothing while debug drawing is off).
class DebugDrawUtility {
public:
    static void DrawLine(platform::Vector3 from, platform::Vector3 to,
                         platform::Color color = platform::Color::white(), float duration = 0);
    /// A line from `from` along `direction` (its length included) with a four-stroke head.
    static void DrawArrow(platform::Vector3 from, platform::Vector3 direction,
                          platform::Color color = platform::Color::white(), float headLength = 0.25f,
                          float headAngle = 20.0f, float duration = 0);
    /// A circle of `segments` strokes around `normal`.
    static void DrawCircle(platform::Vector3 centre, platform::Vector3 normal, float radius,
                           platform::Color color = platform::Color::white(), int segments = 24,
                           float duration = 0);
    /// The twelve edges of a box.
    static void DrawWireCube(platform::Vector3 centre, platform::Vector3 size,
                             platform::Quaternion rotation = platform::Quaternion::identity(),
                             platform::Color color = platform::Color::white(), float duration = 0);
    /// A cone from `apex` along `direction` (its length is the cone's height) opening by
    /// `angle` degrees: the base circle and four side strokes.
    static void DrawCone(platform::Vector3 apex, platform::Vector3 direction, float angle,
                         platform::Color color = platform::Color::white(), int segments = 16,
                         float duration = 0);
};

}  // namespace hitch
