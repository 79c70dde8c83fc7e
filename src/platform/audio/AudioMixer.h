#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace hitch::platform {

/// One playing sound inside the mixer; stale handles (the voice ended or was reused) are
/// recognised by their generation and read as not playing.
struct AudioVoiceHandle {
    int index = -1;
    uint32_t generation = 0;
    bool Valid() const { return index >= 0; }
};

/// Mixes the playing voices into the stereo output and owns the master volume. The output
/// is an SDL audio device in windowed runs; headless runs, runs without an audio device and
/// tests use no device, and voices then advance with the frame's unscaled time so that a
/// clip ends when it would have ended on a speaker. Thread-safe: the device thread mixes
/// while the main thread starts and stops voices.
class AudioMixer {
public:
    static float MasterVolume();
    /// Clamped to 0..1; applies to every voice at once, playing or not.
    static void SetMasterVolume(float volume);

    static AudioVoiceHandle StartVoice(std::shared_ptr<const AudioClipData> data, bool loop, float gainLeft,
                                       float gainRight, double startFrame = 0);
    /// Stops the voice (no-op for a stale handle) and resets the handle.
    static void StopVoice(AudioVoiceHandle& voice);
    static bool IsVoicePlaying(AudioVoiceHandle voice);
    static void SetVoiceGains(AudioVoiceHandle voice, float gainLeft, float gainRight);
    static void SetVoiceLoop(AudioVoiceHandle voice, bool loop);
    /// Playback position in frames of the voice's clip; 0 for a stale handle.
    static double VoicePosition(AudioVoiceHandle voice);
    static int PlayingVoiceCount();

    /// Mixes `frames` interleaved stereo frames at `outputFrequency` into `out` (overwritten)
    /// and advances the voices. The device callback calls this; tests may too.
    static void Mix(float* out, int frames, int outputFrequency);
    /// Advances the voices by `seconds` without producing sound (the output without a device).
    static void Advance(double seconds);

    /// Whether sound goes to a real device (false in headless runs and without one).
    static bool HasDevice();
    static std::string OutputDescription();
    /// Makes sure the output and the frame hook exist for the running application. Every
    /// audio source calls it; it is cheap after the first call.
    static void EnsureStarted();
    /// Stops every voice and closes the device (process end, tests).
    static void Shutdown();
};

}  // namespace hitch::platform
