#pragma once
#include "runtime/OnCollisionEventDispatcherBase.h"

namespace hitch {

/// Forwards OnCollisionExit of its object.
class OnCollisionExitEventDispatcher final : public OnCollisionEventDispatcherBase {
public:
    void OnCollisionExit(const platform::Collision& collision) override { InvokeListeners(collision); }
};

}  // namespace hitch
