#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace hitch::platform {

class FieldReader;

/// Plays one clip at a time on its game object. Two-dimensional at spatial blend 0; towards
/// 1 the sound fades with the distance to the active AudioListener (full up to minDistance,
/// then minDistance / distance, silent beyond maxDistance) and pans to its side. Stops when
/// disabled; with playOnAwake it starts whenever it is enabled with a clip.
class AudioSource final : public Component {
public:
    static void Read(AudioSource& component, FieldReader& reader);

    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    /// A new clip stops the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float Volume() const { return volume_; }
    void SetVolume(float volume);  ///< clamped to 0..1, heard at once
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);  ///< 0 = 2D … 1 = 3D
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    float MinDistance() const { return minDistance_; }  ///< metres
    void SetMinDistance(float metres);
    float MaxDistance() const { return maxDistance_; }  ///< metres
    void SetMaxDistance(float metres);

    /// Starts the clip from its beginning (restarting it when playing). Without a clip, or
    /// on a disabled source, nothing plays.
    void Play();
    void Stop();
    bool IsPlaying() const;
    /// Seconds into the clip; 0 when not playing.
    float Time() const;

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyGains();
    std::shared_ptr<AudioClip> clip_;
    AudioVoiceHandle voice_;
    float volume_ = 1;
    float spatialBlend_ = 0;
    float minDistance_ = 1;    ///< metres
    float maxDistance_ = 500;  ///< metres
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;
};

}  // namespace hitch::platform
