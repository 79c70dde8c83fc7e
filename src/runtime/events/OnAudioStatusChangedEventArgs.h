#pragma once
#include "runtime/events/GameEvent.h"

namespace hitch {

/// The player switched the audio on or off.
class OnAudioStatusChangedEventArgs final : public GameEvent<OnAudioStatusChangedEventArgs> {
public:
    static OnAudioStatusChangedEventArgs* Create(bool isEnable) {
        auto* e = platform::ReferencePool::Acquire<OnAudioStatusChangedEventArgs>();
        e->isEnable_ = isEnable;
        return e;
    }
    bool IsEnable() const { return isEnable_; }
    /// Every field is set again by the next Create.
    void Clear() override {}

private:
    bool isEnable_ = false;
};

}  // namespace hitch
