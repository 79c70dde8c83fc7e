#pragma once
#include "runtime/OnTriggerEventDispatcherBase.h"

namespace hitch {

/// Forwards OnTriggerExit of its object.
class OnTriggerExitEventDispatcher final : public OnTriggerEventDispatcherBase {
public:
    void OnTriggerExit(platform::Collider* other) override { InvokeListeners(other); }
};

}  // namespace hitch
