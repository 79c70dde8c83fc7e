/*
 * Tells listeners which form closed by its integer type alone; unlike the opened event, it carries
 * no reference to the form.
 */
#pragma once
#include "runtime/events/GameEvent.h"

namespace hitch {

/// An open form was closed.
class OnFormClosedEventArgs final : public GameEvent<OnFormClosedEventArgs> {
public:
    static OnFormClosedEventArgs* Create(int closedFormType) {
        auto* e = platform::ReferencePool::Acquire<OnFormClosedEventArgs>();
        e->closedFormType_ = closedFormType;
        return e;
    }
    int ClosedFormType() const { return closedFormType_; }
    // Puts the pooled object back to its initial state; Create overwrites the type anyway.
    void Clear() override { closedFormType_ = 0; }

private:
    int closedFormType_ = 0;
};

}  // namespace hitch
