#pragma once
#include <memory>
#include <optional>

#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "services/SoundProperty.h"

namespace hitch {

/// One pooled engine audio source of the sound system with the sound property it plays:
/// starts with the property's fade-in and stops with its fade-out.
class GameAudioSourceEntity {
public:
    explicit GameAudioSourceEntity(platform::AudioSource* audioSource);
    ~GameAudioSourceEntity();
    GameAudioSourceEntity(const GameAudioSourceEntity&) = delete;
    GameAudioSourceEntity& operator=(const GameAudioSourceEntity&) = delete;

    platform::AudioSource* AudioSource() const { return audioSource.Get(); }
    const std::shared_ptr<hitch::SoundProperty>& SoundProperty() const { return soundProperty; }
    /// Stores the property and copies its clip, volume and loop flag into the source.
    void SetSoundProperty(std::shared_ptr<hitch::SoundProperty> property);

    bool IsPlaying() const;
    /// The source's current clip (null without a source).
    std::shared_ptr<platform::AudioClip> Clip() const;
    /// The override if one is set, else the property's volume.
    float Volume() const;

    /// Starts the clip, fading in over the property's fade-in time.
    void Play();
    /// Stops, fading out over the property's fade-out time; the source plays on until the
    /// fade ends. Nothing for a source that is not playing.
    void Stop();
    /// Sets or clears the volume override and applies Volume to the source at once.
    void OverrideVolume(std::optional<float> volume);
    /// Ends a running fade without completing it (a fade-out then never stops the source).
    void KillFade();

private:
    platform::Ref<platform::AudioSource> audioSource;
    std::shared_ptr<hitch::SoundProperty> soundProperty;
    std::optional<float> overrideVolume;
};

}  // namespace hitch
