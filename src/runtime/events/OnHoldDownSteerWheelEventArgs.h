#pragma once
#include "platform/math/Vector2.h"
#include "runtime/events/GameEvent.h"

namespace hitch {

/// The steering wheel was touched.
class OnHoldDownSteerWheelEventArgs final : public GameEvent<OnHoldDownSteerWheelEventArgs> {
public:
    static OnHoldDownSteerWheelEventArgs* Create(platform::Vector2 screenPosition) {
        auto* e = platform::ReferencePool::Acquire<OnHoldDownSteerWheelEventArgs>();
        e->screenPosition_ = screenPosition;
        return e;
    }
    platform::Vector2 ScreenPosition() const { return screenPosition_; }
    /// Every field is set again by the next Create.
    void Clear() override {}

private:
    platform::Vector2 screenPosition_ = {};  ///< screen pixels
};

}  // namespace hitch
