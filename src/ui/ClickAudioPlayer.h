/*
 * Lets an object in the scene make a sound on a click by passing its configured id to
 * SoundUtility.
 */
#pragma once
#include "platform/core/Component.h"
#include "platform/uikit/PointerEventData.h"
#include "services/SoundUtility.h"

namespace hitch::platform {
class FieldReader;
}  // namespace hitch::platform

namespace hitch {

/// Plays its sound (SoundUtility ids) when its object is clicked.
class ClickAudioPlayer final : public platform::Component, public platform::IEventSystemHandler {
public:
    static void Read(ClickAudioPlayer& component, platform::FieldReader& reader);

    int soundId = 0;
    bool HandlesEvent(platform::EventTriggerType type) const override {
        return type == platform::EventTriggerType::PointerClick;
    }
    // Does not look at the event type itself; it relies on the sender asking HandlesEvent first.
    void OnEvent(platform::EventTriggerType, platform::PointerEventData&) override {
        SoundUtility::PlaySound(soundId);
    }
};

}  // namespace hitch
