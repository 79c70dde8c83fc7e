#pragma once
#include "platform/core/Component.h"
#include "platform/uikit/PointerEventData.h"

namespace hitch {

/// Carries a sound id for clicks on its object. No sound is assigned to it in this game,
/// so a click plays nothing.
class ClickAudioPlayer final : public platform::Component, public platform::IEventSystemHandler {
public:
    int soundId = 0;
    bool HandlesEvent(platform::EventTriggerType type) const override {
        return type == platform::EventTriggerType::PointerClick;
    }
    void OnEvent(platform::EventTriggerType, platform::PointerEventData&) override {}
};

}  // namespace hitch
