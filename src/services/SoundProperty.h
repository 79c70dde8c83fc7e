#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"

namespace hitch::platform {
class FieldReader;
}

namespace hitch {

/// One sound of a sound resource set: the clip under its id with how it plays.
class SoundProperty {
public:
    int index = 0;  ///< sound id
    std::shared_ptr<platform::AudioClip> clip;
    float volume = 1;           ///< 0..1
    float fadeInTime = 0;       ///< seconds; 0 or less starts at full volume
    float fadeOutTime = 0;      ///< seconds; 0 or less stops at once
    bool canDuplicate = false;  ///< a new play may start while the same clip plays
    bool isLoop = false;

    int Index() const { return index; }
    const std::shared_ptr<platform::AudioClip>& Clip() const { return clip; }
    float Volume() const { return volume; }
    float FadeInTime() const { return fadeInTime; }
    float FadeOutTime() const { return fadeOutTime; }
    bool CanDuplicate() const { return canDuplicate; }
    bool IsLoop() const { return isLoop; }

    /// Reads an entry of a resource set file; the clip is named by its asset path.
    void Read(platform::FieldReader& reader);
};

}  // namespace hitch
