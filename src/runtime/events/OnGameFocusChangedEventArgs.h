#pragma once
#include "runtime/events/GameEvent.h"

namespace hitch {

/// The application gained or lost focus.
class OnGameFocusChangedEventArgs final : public GameEvent<OnGameFocusChangedEventArgs> {
public:
    static OnGameFocusChangedEventArgs* Create(bool isFocus) {
        auto* e = platform::ReferencePool::Acquire<OnGameFocusChangedEventArgs>();
        e->isFocus_ = isFocus;
        return e;
    }
    bool IsFocus() const { return isFocus_; }
    /// Every field is set again by the next Create.
    void Clear() override {}

private:
    bool isFocus_ = false;
};

}  // namespace hitch
