#pragma once
#include "platform/uikit/PointerEventData.h"

namespace hitch::platform {

/// Delivers UI events to the handler components of objects.
class ExecuteEvents {
public:
    /// Sends the event to every active handler of that kind on `target`. An exception from a
    /// handler is logged with the handler's type and the frame goes on. True when any handled it.
    static bool Execute(GameObject* target, PointerEventData& data, EventTriggerType type);
    /// The nearest object from `root` up its parents with an active handler of that kind.
    static GameObject* GetEventHandler(GameObject* root, EventTriggerType type);
    /// Executes on GetEventHandler(root) and returns that object (or null).
    static GameObject* ExecuteHierarchy(GameObject* root, PointerEventData& data, EventTriggerType type);
    static bool CanHandle(const GameObject* go, EventTriggerType type);
    static const char* TypeName(EventTriggerType type);
};

}  // namespace hitch::platform
