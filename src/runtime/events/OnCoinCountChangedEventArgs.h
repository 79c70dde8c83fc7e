#pragma once
#include "runtime/events/GameEvent.h"

namespace hitch {

/// The coin total changed.
class OnCoinCountChangedEventArgs final : public GameEvent<OnCoinCountChangedEventArgs> {
public:
    static OnCoinCountChangedEventArgs* Create(int count) {
        auto* e = platform::ReferencePool::Acquire<OnCoinCountChangedEventArgs>();
        e->count_ = count;
        return e;
    }
    int Count() const { return count_; }
    /// Every field is set again by the next Create.
    void Clear() override {}

private:
    int count_ = 0;
};

}  // namespace hitch
