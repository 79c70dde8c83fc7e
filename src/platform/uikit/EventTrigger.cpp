/*
 * Keeps callbacks sorted by event kind; a delivered event passes from OnEvent to RunEntries, which
 * invokes the matching entries.
 */
#include "platform/uikit/EventTrigger.h"

namespace hitch::platform {

// An empty callback still adds an entry, so HasEntry becomes true. The returned reference holds
// only until the list next reallocates.
EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType type,
                                            std::function<void(PointerEventData&)> callback) {
    Entry& e = triggers_.emplace_back();
    e.eventID = type;
    if (callback) e.callback.AddListener(std::move(callback));
    return e;
}

bool EventTrigger::HasEntry(EventTriggerType type) const {
    for (auto& e : triggers_)
        if (e.eventID == type) return true;
    return false;
}

void EventTrigger::OnEvent(EventTriggerType type, PointerEventData& data) {
    RunEntries(type, data);
}

void EventTrigger::RunEntries(EventTriggerType type, PointerEventData& data) {
    // By index: a callback may append entries (they run from the next event on).
    const size_t n = triggers_.size();
    // The second bound ends the loop if a callback shrinks the list.
    for (size_t i = 0; i < n && i < triggers_.size(); ++i)
        if (triggers_[i].eventID == type) triggers_[i].callback.Invoke(data);
}

}  // namespace hitch::platform
