#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/uikit/PointerEventData.h"
#include "platform/uikit/UIEvent.h"

namespace hitch::platform {

/// Runs callbacks for UI events: a list of entries, each an event kind with its callbacks.
/// It takes every kind of event, so a kind it has no entry for stops here (see
/// PropagateEventTrigger in the game for a trigger that passes such events up).
class EventTrigger : public Component, public IEventSystemHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<PointerEventData&> callback;
    };

    std::vector<Entry>& Triggers() { return triggers_; }
    const std::vector<Entry>& Triggers() const { return triggers_; }
    /// Appends an entry holding one callback; returns it.
    Entry& AddEntry(EventTriggerType type, std::function<void(PointerEventData&)> callback);
    bool HasEntry(EventTriggerType type) const;

    bool HandlesEvent(EventTriggerType) const override { return true; }
    void OnEvent(EventTriggerType type, PointerEventData& data) override;

protected:
    /// Runs every entry of that kind, in list order.
    void RunEntries(EventTriggerType type, PointerEventData& data);

private:
    std::vector<Entry> triggers_;
};

}  // namespace hitch::platform
