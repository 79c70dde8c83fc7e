#pragma once
#include "platform/assets/Asset.h"

namespace hitch {

/// Sound tuning; nothing reads it yet.
class SoundSetting final : public platform::SettingsAsset {
public:
    float groundedAudioRequiresMinGroundedSpeed = 5;  ///< m/s

    float GroundedAudioRequiresMinGroundedSpeed() const { return groundedAudioRequiresMinGroundedSpeed; }
    void Read(platform::FieldReader& reader) override;
};

}  // namespace hitch
