#pragma once
#include "runtime/OnTriggerEventDispatcherBase.h"

namespace hitch {

/// Forwards OnTriggerStay of its object.
class OnTriggerStayEventDispatcher final : public OnTriggerEventDispatcherBase {
public:
    void OnTriggerStay(platform::Collider* other) override { InvokeListeners(other); }
};

}  // namespace hitch
