#pragma once
#include "runtime/events/GameEvent.h"

namespace hitch {

/// A full-screen advertisement started or stopped playing over the game; the game's cameras
/// stop filming while it plays. Delivered at once.
class OnAdvertisementPlaybackChangedEventArgs final
    : public GameEvent<OnAdvertisementPlaybackChangedEventArgs> {
public:
    static OnAdvertisementPlaybackChangedEventArgs* Create(bool isPlaying) {
        auto* e = platform::ReferencePool::Acquire<OnAdvertisementPlaybackChangedEventArgs>();
        e->isPlaying_ = isPlaying;
        return e;
    }
    bool IsPlaying() const { return isPlaying_; }
    /// Every field is set again by the next Create.
    void Clear() override {}

private:
    bool isPlaying_ = false;
};

}  // namespace hitch
