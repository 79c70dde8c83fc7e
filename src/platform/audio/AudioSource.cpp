/*
 * Drives one mixer voice for a component: Play starts the voice with the clip's shared samples,
 * and the setters forward changes to it while it lives. ApplyGains turns volume, mute, distance
 * and direction into a left and a right gain, and LateUpdate repeats this for spatial sounds.
 * Stopping, disabling or destroying the source gives the voice back.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {

namespace {
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

AudioSource::~AudioSource() {
    AudioMixer::StopVoice(voice_);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again lets it play on without a restart.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp01(volume);
    ApplyGains();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    AudioMixer::SetVoiceLoop(voice_, loop);
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = Clamp01(blend);
    ApplyGains();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyGains();
}

void AudioSource::SetMinDistance(float metres) {
    // Non-finite values are ignored and the old distance stays. The floor of 0.01 keeps the
    // distance positive.
    if (std::isfinite(metres)) minDistance_ = std::max(metres, 0.01f);
    ApplyGains();
}

void AudioSource::SetMaxDistance(float metres) {
    if (std::isfinite(metres)) maxDistance_ = std::max(metres, 0.01f);
    ApplyGains();
}

void AudioSource::Play() {
    if (!clip_ || clip_->IsDestroyed()) return;
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning("Cannot play a disabled audio source on '" +
                          (GetGameObject() ? GetGameObject()->Name() : "") + "'");
        return;
    }
    AudioMixer::StopVoice(voice_);
    // Starts silent, because the device thread may mix the voice before ApplyGains has worked out
    // its real gains.
    voice_ = AudioMixer::StartVoice(clip_->Data(), loop_, 0, 0);
    ApplyGains();
}

void AudioSource::Stop() {
    AudioMixer::StopVoice(voice_);
}

bool AudioSource::IsPlaying() const {
    return voice_.Valid() && AudioMixer::IsVoicePlaying(voice_);
}

float AudioSource::Time() const {
    if (!voice_.Valid() || !clip_) return 0;
    // The position counts clip frames, so the clip's own rate turns it into seconds: frame 22050
    // at 44100 Hz is 0.5.
    return static_cast<float>(AudioMixer::VoicePosition(voice_) / clip_->Frequency());
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::LateUpdate() {
    // Spatial sounds follow the source and the listener as they move.
    if (spatialBlend_ > 0 && voice_.Valid()) ApplyGains();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

// Without a listener or a transform, attenuation stays 1 and pan 0, which leaves plain 2D sound.
void AudioSource::ApplyGains() {
    if (!voice_.Valid()) return;
    const float volume = mute_ ? 0.0f : volume_;
    float attenuation = 1, pan = 0;
    AudioListener* listener = AudioListener::Current();
    if (spatialBlend_ > 0 && listener && GetTransform()) {
        Transform* ears = listener->GetTransform();
        const Vector3 offset = GetTransform()->Position() - ears->Position();
        const float distance = offset.magnitude();
        if (distance > maxDistance_)
            attenuation = 0;
        else if (distance > minDistance_)
            attenuation = minDistance_ / distance;
        // Pan is the sine of the angle off straight ahead, seen from above: 1 fully right, -1
        // fully left. At almost no distance there is no direction to divide out, so the sound
        // stays centred.
        if (distance > 1e-4f) pan = std::clamp(Vector3::Dot(offset / distance, ears->Right()), -1.0f, 1.0f);
    }
    // Blends between 2D and attenuated gain: at minimum distance 2 and distance 8 the attenuation
    // is 0.25, and a blend of 0.5 gives 0.625 of the volume.
    const float gain = volume * (1 + (attenuation - 1) * spatialBlend_);
    pan *= spatialBlend_;
    // Balance law: the centre keeps both sides at full gain, so 2D sounds are unchanged.
    AudioMixer::SetVoiceGains(voice_, gain * std::min(1.0f, 1 - pan), gain * std::min(1.0f, 1 + pan));
}

}  // namespace hitch::platform
