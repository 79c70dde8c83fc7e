#pragma once
#include "platform/uikit/EventTrigger.h"

namespace hitch::platform {
class FieldReader;
}  // namespace hitch::platform

namespace hitch {

/// An event trigger that handles only the kinds it has entries for and passes every other
/// kind to the nearest ancestor that handles it, so an element inside a scroll view can take
/// clicks while drags reach the scroll view. `isStopAllEventPropagate` drops them instead.
class PropagateEventTrigger final : public platform::EventTrigger {
public:
    static void Read(PropagateEventTrigger& component, platform::FieldReader& reader);

    bool isStopAllEventPropagate = false;

    void OnEvent(platform::EventTriggerType type, platform::PointerEventData& data) override;
};

}  // namespace hitch
