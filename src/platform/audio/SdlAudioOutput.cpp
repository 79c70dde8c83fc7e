/*
 * Connects the mixer to an SDL audio device. Open starts SDL's audio subsystem, opens the default
 * device and unpauses it; from then on SDL's thread calls Callback, which has AudioMixer::Mix fill
 * each buffer. The destructor closes the device before it gives up the subsystem.
 */
#include "platform/audio/SdlAudioOutput.h"

#include <SDL.h>

#include "platform/audio/AudioMixer.h"

namespace hitch::platform {

namespace {

constexpr int kRequestedFrequency = 48000;
constexpr int kBufferFrames = 1024;  // about 21 ms at 48 kHz

void Callback(void* userdata, Uint8* stream, int len) {
    const int frequency = *static_cast<int*>(userdata);
    // SDL passes the length in bytes, and a stereo float frame takes 8: 8192 bytes are 1024
    // frames.
    AudioMixer::Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)), frequency);
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio driver: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    SDL_AudioSpec want{};
    want.freq = kRequestedFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = Callback;
    // Points into the heap object, so the address holds when the unique_ptr is moved to the
    // caller.
    want.userdata = &out->frequency_;
    SDL_AudioSpec have{};
    // The mixer resamples, so any rate will do; format and channels SDL converts for us.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (out->device_ == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        // The destructor skips a device of 0, so the subsystem is released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Must come before the unpause: SDL opens devices paused, so the callback first runs with the
    // rate already stored.
    out->frequency_ = have.freq;
    const char* driver = SDL_GetCurrentAudioDriver();
    out->description_ =
        std::string(driver ? driver : "unknown") + " audio, " + std::to_string(have.freq) + " Hz";
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

}  // namespace hitch::platform
