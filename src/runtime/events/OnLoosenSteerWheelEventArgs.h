#pragma once
#include "runtime/events/GameEvent.h"

namespace hitch {

/// The steering wheel was let go.
class OnLoosenSteerWheelEventArgs final : public GameEvent<OnLoosenSteerWheelEventArgs> {
public:
    static OnLoosenSteerWheelEventArgs* Create() {
        auto* e = platform::ReferencePool::Acquire<OnLoosenSteerWheelEventArgs>();
        return e;
    }
    /// No payload, nothing to reset.
    void Clear() override {}
};

}  // namespace hitch
