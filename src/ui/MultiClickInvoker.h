#pragma once
#include "platform/core/Component.h"
#include "platform/uikit/PointerEventData.h"
#include "platform/uikit/UIEvent.h"

namespace hitch::platform {
class FieldReader;
}  // namespace hitch::platform

namespace hitch {

/// Fires its click event only after `validClickTimes` clicks, each within
/// `validClickInterval` seconds (unscaled) of the one before.
class MultiClickInvoker final : public platform::Component, public platform::IEventSystemHandler {
public:
    static void Read(MultiClickInvoker& component, platform::FieldReader& reader);

    int validClickTimes = 2;
    float validClickInterval = 1;  ///< seconds

    platform::UIEvent<>& OnClick() { return onClick; }
    /// One click at unscaled time t (what a pointer click does).
    void Click(float t);

    bool HandlesEvent(platform::EventTriggerType type) const override {
        return type == platform::EventTriggerType::PointerClick;
    }
    void OnEvent(platform::EventTriggerType type, platform::PointerEventData& data) override;

private:
    int clickCount = 0;
    float lastClickTime = 0;  ///< unscaled seconds
    platform::UIEvent<> onClick;
};

}  // namespace hitch
