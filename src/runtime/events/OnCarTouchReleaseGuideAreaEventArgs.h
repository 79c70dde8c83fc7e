#pragma once
#include "runtime/events/GameEvent.h"

namespace hitch {

/// The truck reached the first level's release-guide area.
class OnCarTouchReleaseGuideAreaEventArgs final : public GameEvent<OnCarTouchReleaseGuideAreaEventArgs> {
public:
    static OnCarTouchReleaseGuideAreaEventArgs* Create() {
        auto* e = platform::ReferencePool::Acquire<OnCarTouchReleaseGuideAreaEventArgs>();
        return e;
    }
    /// No payload, nothing to reset.
    void Clear() override {}
};

}  // namespace hitch
