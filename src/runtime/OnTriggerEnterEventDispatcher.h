#pragma once
#include "runtime/OnTriggerEventDispatcherBase.h"

namespace hitch {

/// Forwards OnTriggerEnter of its object.
class OnTriggerEnterEventDispatcher final : public OnTriggerEventDispatcherBase {
public:
    void OnTriggerEnter(platform::Collider* other) override { InvokeListeners(other); }
};

}  // namespace hitch
