/*
 * Fills one sound entry from its settings fields, registering the clip loader before the clip
 * reference is read.
 */
#include "services/SoundProperty.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClipLoader.h"
#include "platform/core/FieldReader.h"

namespace hitch {

void SoundProperty::Read(platform::FieldReader& reader) {
    platform::AudioClipLoader::Register();
    reader.Read("index", index);
    platform::ReadAssetReference(reader, "clip", clip);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (reader.Read("volume", volume) && !(volume >= 0 && volume <= 1))
        reader.Fail("volume", "must be within 0..1");
    reader.Read("fadeInTime", fadeInTime);
    reader.Read("fadeOutTime", fadeOutTime);
    reader.Read("canDuplicate", canDuplicate);
    reader.Read("isLoop", isLoop);
}

}  // namespace hitch
