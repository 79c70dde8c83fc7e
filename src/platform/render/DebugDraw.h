#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {

/// World-space lines for development views, drawn by every Base camera after the scene.
/// Off unless enabled (editor runs and `--debug-draw` turn it on); when off, Line costs nothing.
class DebugDraw {
public:
    static bool Enabled();
    static void SetEnabled(bool enabled);
    /// A line shown for `duration` seconds (0: this frame only).
    static void Line(Vector3 from, Vector3 to, Color color = Color::white(), float duration = 0,
                     bool depthTest = true);
    static void Clear();
    static int LineCount();
};

}  // namespace hitch::platform
