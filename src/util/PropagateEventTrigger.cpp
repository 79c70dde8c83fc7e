/*
 * Runs this trigger's own entries for an event kind, or hands the event up the hierarchy unless
 * propagation is stopped.
 */
#include "util/PropagateEventTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/uikit/ExecuteEvents.h"

namespace hitch {

using namespace platform;

void PropagateEventTrigger::OnEvent(EventTriggerType type, PointerEventData& data) {
    if (HasEntry(type)) {
        RunEntries(type, data);
        return;
    }
    // Starting at the parent keeps the event from returning to this trigger.
    Transform* parent = GetTransform()->Parent();
    if (!parent || isStopAllEventPropagate) return;
    ExecuteEvents::ExecuteHierarchy(parent->GetGameObject(), data, type);
}

}  // namespace hitch
