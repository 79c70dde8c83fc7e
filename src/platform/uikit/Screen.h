#pragma once
#include "platform/math/Rect.h"

namespace hitch::platform {

/// The screen as the UI sees it: size and the safe area (the part not covered by a notch
/// or rounded corners), in pixels with the origin at the bottom left.
class Screen {
public:
    static int Width();
    static int Height();
    static Rect SafeArea();
};

}  // namespace hitch::platform
