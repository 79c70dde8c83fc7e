#pragma once
#include "platform/core/Component.h"

namespace hitch {

/// On a screen with a notch, fits its rectangle inside the safe area (vertically).
class RectTransformNotchAdapter final : public platform::Component {
public:
    void Awake() override { Adapt(); }
    void Adapt();
};

}  // namespace hitch
