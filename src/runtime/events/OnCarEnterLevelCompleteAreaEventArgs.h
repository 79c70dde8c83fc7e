#pragma once
#include "runtime/events/GameEvent.h"

namespace hitch {

/// The truck entered the level-complete area.
class OnCarEnterLevelCompleteAreaEventArgs final : public GameEvent<OnCarEnterLevelCompleteAreaEventArgs> {
public:
    static OnCarEnterLevelCompleteAreaEventArgs* Create() {
        auto* e = platform::ReferencePool::Acquire<OnCarEnterLevelCompleteAreaEventArgs>();
        return e;
    }
    /// No payload, nothing to reset.
    void Clear() override {}
};

}  // namespace hitch
