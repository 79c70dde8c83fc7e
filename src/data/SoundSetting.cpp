/*
 * Fills the sound tuning record from a settings file, using the field's own name as the key.
 */
#include "data/SoundSetting.h"

#include "platform/core/FieldReader.h"

namespace hitch {

void SoundSetting::Read(platform::FieldReader& reader) {
    reader.Read("groundedAudioRequiresMinGroundedSpeed", groundedAudioRequiresMinGroundedSpeed);
}

}  // namespace hitch
