#pragma once
#include "runtime/OnCollisionEventDispatcherBase.h"

namespace hitch {

/// Forwards OnCollisionStay of its object.
class OnCollisionStayEventDispatcher final : public OnCollisionEventDispatcherBase {
public:
    void OnCollisionStay(const platform::Collision& collision) override { InvokeListeners(collision); }
};

}  // namespace hitch
