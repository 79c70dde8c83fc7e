#pragma once
#include "runtime/events/GameEvent.h"

namespace hitch {

/// The level was won or failed.
class OnLevelEvaluationEventArgs final : public GameEvent<OnLevelEvaluationEventArgs> {
public:
    static OnLevelEvaluationEventArgs* Create(bool isWin) {
        auto* e = platform::ReferencePool::Acquire<OnLevelEvaluationEventArgs>();
        e->isWin_ = isWin;
        return e;
    }
    bool IsWin() const { return isWin_; }
    /// Every field is set again by the next Create.
    void Clear() override {}

private:
    bool isWin_ = false;
};

}  // namespace hitch
