#pragma once
#include "runtime/events/GameEvent.h"

namespace hitch {

/// A system below the UI asks for the full-screen input block on or off. Delivered at once.
class OnFullScreenUIBlockRequestedEventArgs final : public GameEvent<OnFullScreenUIBlockRequestedEventArgs> {
public:
    static OnFullScreenUIBlockRequestedEventArgs* Create(bool isEnable) {
        auto* e = platform::ReferencePool::Acquire<OnFullScreenUIBlockRequestedEventArgs>();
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
