#pragma once
#include "runtime/events/GameEvent.h"

namespace hitch {

/// The first level's release guide is done.
class OnCarReleaseGuideCompleteEventArgs final : public GameEvent<OnCarReleaseGuideCompleteEventArgs> {
public:
    static OnCarReleaseGuideCompleteEventArgs* Create() {
        auto* e = platform::ReferencePool::Acquire<OnCarReleaseGuideCompleteEventArgs>();
        return e;
    }
    /// No payload, nothing to reset.
    void Clear() override {}
};

}  // namespace hitch
