#pragma once
#include "runtime/OnCollisionEventDispatcherBase.h"

namespace hitch {

/// Forwards OnCollisionEnter of its object.
class OnCollisionEnterEventDispatcher final : public OnCollisionEventDispatcherBase {
public:
    void OnCollisionEnter(const platform::Collision& collision) override { InvokeListeners(collision); }
};

}  // namespace hitch
