/*
 * Plays, stops and fades one audio source according to its sound property. Fades are tweens that
 * have the source as their target, and KillFade finds them through it. Play and Stop end the
 * running fade before starting their own, so two of them never compete for the volume.
 */
#include "services/GameAudioSourceEntity.h"

#include "platform/tween/Tweens.h"

namespace hitch {

using platform::Tweens;

GameAudioSourceEntity::GameAudioSourceEntity(platform::AudioSource* audioSource) : audioSource(audioSource) {}

GameAudioSourceEntity::~GameAudioSourceEntity() {
    // The fade's lambdas hold a raw source pointer, so the fade must not outlive this entity.
    KillFade();
}

void GameAudioSourceEntity::SetSoundProperty(std::shared_ptr<hitch::SoundProperty> property) {
    soundProperty = std::move(property);
    platform::AudioSource* source = audioSource.Get();
    // A null property is still stored, but the source keeps its former clip, volume and loop flag.
    if (!source || !soundProperty) return;
    source->SetClip(soundProperty->clip);
    source->SetVolume(soundProperty->volume);
    source->SetLoop(soundProperty->isLoop);
}

bool GameAudioSourceEntity::IsPlaying() const {
    platform::AudioSource* source = audioSource.Get();
    return source && source->IsPlaying();
}

std::shared_ptr<platform::AudioClip> GameAudioSourceEntity::Clip() const {
    platform::AudioSource* source = audioSource.Get();
    return source ? source->Clip() : nullptr;
}

float GameAudioSourceEntity::Volume() const {
    // Tests whether an override is present, not its value, so an override of 0 mutes the sound.
    if (overrideVolume) return *overrideVolume;
    return soundProperty ? soundProperty->volume : 1.0f;
}

void GameAudioSourceEntity::KillFade() {
    if (platform::AudioSource* source = audioSource.Get()) Tweens::Kill(source, false);
}

void GameAudioSourceEntity::Play() {
    platform::AudioSource* source = audioSource.Get();
    if (!source) return;
    // Also drops a pending fade-out, whose completion would otherwise stop the sound just started.
    KillFade();
    const float fadeIn = soundProperty ? soundProperty->fadeInTime : 0.0f;
    if (fadeIn > 0) {
        source->SetVolume(0);
        Tweens::Float([source] { return source->Volume(); }, [source](float v) { source->SetVolume(v); },
                      Volume(), fadeIn)
            .SetTarget(source);
    } else {
        source->SetVolume(Volume());
    }
    source->Play();
}

void GameAudioSourceEntity::Stop() {
    platform::AudioSource* source = audioSource.Get();
    // A source that is fading out still counts as playing, so a second Stop starts a new
    // full-length fade from the volume reached so far.
    if (!source || !source->IsPlaying()) return;
    KillFade();
    const float fadeOut = soundProperty ? soundProperty->fadeOutTime : 0.0f;
    if (fadeOut > 0) {
        Tweens::Float([source] { return source->Volume(); }, [source](float v) { source->SetVolume(v); },
                      0.0f, fadeOut)
            .SetTarget(source)
            .OnComplete([source] { source->Stop(); });
    } else {
        source->Stop();
    }
}

void GameAudioSourceEntity::OverrideVolume(std::optional<float> volume) {
    overrideVolume = volume;
    if (platform::AudioSource* source = audioSource.Get()) source->SetVolume(Volume());
}

}  // namespace hitch
