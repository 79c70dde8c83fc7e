/*
 * Mixes a pool of reusable voices into interleaved stereo, resampling each clip to the output
 * rate. One process-wide state holds the voices, which are read and changed under its mutex, and
 * callers refer to them by slot index and generation. With a device, its thread calls Mix, which
 * also moves the voices on; without one, main-thread calls first catch them up with the frame
 * clock. StartVoice opens the output on demand through EnsureStarted, and Shutdown returns the
 * state to a point from which it can start again.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/audio/SdlAudioOutput.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace hitch::platform {

namespace {

// A slot that is reused once its voice stops. Starting, stopping and Shutdown raise the
// generation, so older handles no longer match. A voice that runs off its end keeps its
// generation: its handle still finds it, but reads as not playing.
struct Voice {
    std::shared_ptr<const AudioClipData> data;  // kept after the end; released on the main thread
    double position = 0;                        // frames of the clip
    float gainLeft = 1, gainRight = 1;
    uint32_t generation = 0;
    bool loop = false;
    bool playing = false;
};

struct MixerState {
    std::mutex mutex;  // voices: the device thread mixes while the main thread edits
    std::vector<Voice> voices;
    std::atomic<float> masterVolume{1.0f};
    std::unique_ptr<SdlAudioOutput> output;
    // Set at the first attempt, so that a machine without sound is not asked again at each new
    // voice; Shutdown clears it.
    bool deviceTried = false;
    // Decides who moves the voices: the device thread when true, the frame clock in SyncLocked
    // when false.
    bool useDevice = false;
    double lastSync = -1;  // unscaled frame time the voices were last advanced to (no device)

    // Up to 32 slots are added without the vector reallocating while the lock is held.
    MixerState() { voices.reserve(32); }
};

MixerState& M() {
    static MixerState state;
    return state;
}

// Moves one voice forward; returns false when a non-looping voice ran off its end.
bool Step(Voice& v, double frames) {
    const double length = static_cast<double>(v.data->Frames());
    v.position += frames;
    if (v.position < length) return true;
    if (v.loop && length > 0) {
        // One step may span several loops, so a single subtraction would not do: position 90 plus
        // 250 frames in a clip of 100 gives 340, which wraps to 40.
        v.position = std::fmod(v.position, length);
        return true;
    }
    // The clip data stays in the slot, because this may run on the device thread, where freeing it
    // could hold up the sound.
    v.playing = false;
    return false;
}

// The caller holds the mutex. Seconds turn into frames at each clip's own rate: half a second
// moves a 44100 Hz clip by 22050 frames.
void AdvanceLocked(MixerState& m, double seconds) {
    if (seconds <= 0) return;
    for (auto& v : m.voices)
        if (v.playing) Step(v, seconds * v.data->frequency);
}

// Without a device voices follow the frame clock: each main-thread call first catches the
// voices up with the unscaled time of the current frame.
void SyncLocked(MixerState& m) {
    if (m.useDevice) return;
    const double now = TimeState::Get().unscaledTime;
    // A negative lastSync means there is no reference yet, so the first call just sets the mark.
    // Further calls within one frame see the same time and move nothing.
    if (m.lastSync >= 0 && now > m.lastSync) AdvanceLocked(m, now - m.lastSync);
    m.lastSync = now;  // also after a clock reset (a new application)
}

// Call with the mutex held and drop the pointer before releasing it: a new voice may grow the
// vector and move its elements. Default handles have index -1 and give null.
Voice* Find(MixerState& m, AudioVoiceHandle h) {
    if (h.index < 0 || h.index >= static_cast<int>(m.voices.size())) return nullptr;
    Voice& v = m.voices[static_cast<size_t>(h.index)];
    return v.generation == h.generation ? &v : nullptr;
}

// Gains up to 4 may amplify a voice; Mix clamps the final sum. NaN and infinity become silence
// instead of spreading through the mix.
float Sanitise(float gain) {
    return std::isfinite(gain) ? std::clamp(gain, 0.0f, 4.0f) : 0.0f;
}

}  // namespace

float AudioMixer::MasterVolume() {
    return M().masterVolume.load();
}

void AudioMixer::SetMasterVolume(float volume) {
    M().masterVolume.store(std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f);
}

// Opens or closes the device to suit the running application, then publishes the result under the
// lock. The device work stays outside the lock because closing waits for the callback, which
// itself takes this mutex in Mix.
void AudioMixer::EnsureStarted() {
    MixerState& m = M();
    const bool wantDevice = Application::Current() && !Application::IsHeadless();
    if (wantDevice && !m.output && !m.deviceTried) {
        m.deviceTried = true;
        std::string error;
        m.output = SdlAudioOutput::Open(error);
        if (m.output)
            Debug::Log("Sound through " + m.output->Description());
        else
            Debug::LogWarning("Playing without sound (" + error + ")");
    } else if (!wantDevice && m.output) {
        m.output.reset();
    }
    std::lock_guard lock(m.mutex);
    const bool useDevice = wantDevice && m.output;
    // Forgets the old time mark when the clock changes hands, or time already played by the device
    // would be counted a second time on a return to the frame clock.
    if (useDevice != m.useDevice) m.lastSync = -1;
    m.useDevice = useDevice;
}

AudioVoiceHandle AudioMixer::StartVoice(std::shared_ptr<const AudioClipData> data, bool loop, float gainLeft,
                                        float gainRight, double startFrame) {
    // An empty clip gets an invalid handle, which also keeps the Frames() - 1 below from wrapping
    // around.
    if (!data || data->Frames() == 0) return {};
    EnsureStarted();
    MixerState& m = M();
    // Declared before the guard and therefore destroyed after it, so a large old clip is not freed
    // while the device thread waits.
    std::shared_ptr<const AudioClipData> released;  // freed outside the lock
    std::lock_guard lock(m.mutex);
    // Catching up first keeps the elapsed time from being charged to the new voice, and frees
    // slots whose clips have just ended.
    SyncLocked(m);
    size_t slot = 0;
    while (slot < m.voices.size() && m.voices[slot].playing) ++slot;
    if (slot == m.voices.size()) m.voices.emplace_back();
    Voice& v = m.voices[slot];
    released = std::move(v.data);
    v.data = std::move(data);
    // The start must lie on an existing frame, since Mix reads it before stepping: a clip of 100
    // frames starts at 99 at the latest.
    v.position = std::clamp(startFrame, 0.0, static_cast<double>(v.data->Frames() - 1));
    v.gainLeft = Sanitise(gainLeft);
    v.gainRight = Sanitise(gainRight);
    v.loop = loop;
    v.playing = true;
    ++v.generation;
    return {static_cast<int>(slot), v.generation};
}

void AudioMixer::StopVoice(AudioVoiceHandle& voice) {
    MixerState& m = M();
    std::shared_ptr<const AudioClipData> released;
    {
        std::lock_guard lock(m.mutex);
        if (Voice* v = Find(m, voice)) {
            v->playing = false;
            // Makes copies of this handle stale too, not just the one reset below.
            ++v->generation;
            released = std::move(v->data);
        }
    }
    voice = {};
}

bool AudioMixer::IsVoicePlaying(AudioVoiceHandle voice) {
    MixerState& m = M();
    std::lock_guard lock(m.mutex);
    // Without a device, a clip that should have ended by this frame is thereby reported as ended.
    SyncLocked(m);
    Voice* v = Find(m, voice);
    return v && v->playing;
}

void AudioMixer::SetVoiceGains(AudioVoiceHandle voice, float gainLeft, float gainRight) {
    MixerState& m = M();
    std::lock_guard lock(m.mutex);
    if (Voice* v = Find(m, voice)) {
        v->gainLeft = Sanitise(gainLeft);
        v->gainRight = Sanitise(gainRight);
    }
}

void AudioMixer::SetVoiceLoop(AudioVoiceHandle voice, bool loop) {
    MixerState& m = M();
    std::lock_guard lock(m.mutex);
    if (Voice* v = Find(m, voice)) v->loop = loop;
}

double AudioMixer::VoicePosition(AudioVoiceHandle voice) {
    MixerState& m = M();
    std::lock_guard lock(m.mutex);
    SyncLocked(m);
    Voice* v = Find(m, voice);
    // An ended voice keeps a position at or past its length, so playing is tested as well.
    return v && v->playing ? v->position : 0.0;
}

int AudioMixer::PlayingVoiceCount() {
    MixerState& m = M();
    std::lock_guard lock(m.mutex);
    SyncLocked(m);
    return static_cast<int>(
        std::count_if(m.voices.begin(), m.voices.end(), [](const Voice& v) { return v.playing; }));
}

void AudioMixer::Mix(float* out, int frames, int outputFrequency) {
    MixerState& m = M();
    std::fill(out, out + 2 * static_cast<ptrdiff_t>(frames), 0.0f);
    // The buffer is already silent at this point; without a valid rate there is no step to
    // compute, so the voices stay where they are.
    if (outputFrequency <= 0) return;
    std::lock_guard lock(m.mutex);
    const float master = m.masterVolume.load();
    if (master == 0) {
        // Silenced: nothing to hear, so the voices only move on, as they would have while mixing.
        AdvanceLocked(m, static_cast<double>(frames) / outputFrequency);
        return;
    }
    for (auto& v : m.voices) {
        if (!v.playing) continue;
        const AudioClipData& d = *v.data;
        const size_t length = d.Frames();
        // Clip frames per output frame: 44100 Hz played at 48000 Hz steps by 0.91875.
        const double step = static_cast<double>(d.frequency) / outputFrequency;
        const bool stereo = d.channels == 2;
        for (int i = 0; i < frames; ++i) {
            // In range because StartVoice clamps the position and Step either wraps it or ends the
            // voice.
            const size_t i0 = static_cast<size_t>(v.position);
            const float t = static_cast<float>(v.position - static_cast<double>(i0));
            size_t i1 = i0 + 1;
            // The last frame blends into the first when looping, which avoids a click at the seam;
            // otherwise it blends with itself.
            if (i1 >= length) i1 = v.loop ? 0 : length - 1;
            float left, right;
            if (stereo) {
                // Linear interpolation: position 10.25 takes three quarters of frame 10 and one
                // quarter of frame 11.
                left = d.samples[2 * i0] + (d.samples[2 * i1] - d.samples[2 * i0]) * t;
                right = d.samples[2 * i0 + 1] + (d.samples[2 * i1 + 1] - d.samples[2 * i0 + 1]) * t;
            } else {
                left = right = d.samples[i0] + (d.samples[i1] - d.samples[i0]) * t;
            }
            out[2 * i] += left * v.gainLeft;
            out[2 * i + 1] += right * v.gainRight;
            // A voice that ends mid-buffer adds nothing to the remaining frames, which keep what
            // other voices put there.
            if (!Step(v, step)) break;
        }
    }
    // Clamping waits for the full sum and the master volume: two voices at 0.8 sum to 1.6, which a
    // master of 0.5 brings to an unclipped 0.8.
    for (ptrdiff_t i = 0; i < 2 * static_cast<ptrdiff_t>(frames); ++i)
        out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
}

void AudioMixer::Advance(double seconds) {
    MixerState& m = M();
    std::lock_guard lock(m.mutex);
    AdvanceLocked(m, seconds);
}

bool AudioMixer::HasDevice() {
    MixerState& m = M();
    std::lock_guard lock(m.mutex);
    return m.useDevice;
}

std::string AudioMixer::OutputDescription() {
    MixerState& m = M();
    return m.output && m.useDevice ? m.output->Description() : std::string("no audio device");
}

// Closes the device first and without the lock, since closing waits for a callback that may need
// the mutex. Clearing deviceTried lets a later EnsureStarted open a device again.
void AudioMixer::Shutdown() {
    MixerState& m = M();
    m.output.reset();
    m.deviceTried = false;
    std::vector<Voice> voices;
    {
        std::lock_guard lock(m.mutex);
        for (auto& v : m.voices) {
            v.playing = false;
            ++v.generation;
        }
        // The slots remain with their raised generations, so handles from before the shutdown stay
        // stale after a restart. The clip data moves out and is freed once the lock is gone.
        for (auto& v : m.voices) voices.emplace_back().data = std::move(v.data);
        m.useDevice = false;
        m.lastSync = -1;
    }
}

}  // namespace hitch::platform
