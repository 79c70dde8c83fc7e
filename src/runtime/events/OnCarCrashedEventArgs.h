#pragma once
#include "runtime/events/GameEvent.h"

namespace hitch {

/// The truck lost its last hit point.
class OnCarCrashedEventArgs final : public GameEvent<OnCarCrashedEventArgs> {
public:
    static OnCarCrashedEventArgs* Create() {
        auto* e = platform::ReferencePool::Acquire<OnCarCrashedEventArgs>();
        return e;
    }
    /// No payload, nothing to reset.
    void Clear() override {}
};

}  // namespace hitch
