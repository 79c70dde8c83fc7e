#pragma once
#include "runtime/events/GameEvent.h"

namespace hitch {

/// A hit cost the truck hit points.
class OnCarGetCollisionDamageEventArgs final : public GameEvent<OnCarGetCollisionDamageEventArgs> {
public:
    static OnCarGetCollisionDamageEventArgs* Create(int remainedHp) {
        auto* e = platform::ReferencePool::Acquire<OnCarGetCollisionDamageEventArgs>();
        e->remainedHp_ = remainedHp;
        return e;
    }
    int RemainedHp() const { return remainedHp_; }
    /// Every field is set again by the next Create.
    void Clear() override {}

private:
    int remainedHp_ = 0;
};

}  // namespace hitch
