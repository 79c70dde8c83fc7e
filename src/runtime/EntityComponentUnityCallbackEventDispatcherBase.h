#pragma once
#include "platform/core/Component.h"

namespace hitch {

/// Base of the engine callback dispatchers: small engine components that sit on the object that
/// receives a contact, trigger or animator callback and forward it to registered callbacks of
/// lightweight components (which, being plain objects, cannot receive engine callbacks).
class EntityComponentUnityCallbackEventDispatcherBase : public platform::Component {
protected:
    EntityComponentUnityCallbackEventDispatcherBase() = default;
};

}  // namespace hitch
