#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace hitch::platform {

/// The SDL audio device the mixer plays through: 32-bit float stereo, mixed on SDL's audio
/// thread by AudioMixer::Mix.
class SdlAudioOutput {
public:
    /// Opens the default device; null (with `error` set) when there is none. Never blocks
    /// waiting for a device.
    static std::unique_ptr<SdlAudioOutput> Open(std::string& error);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    int Frequency() const { return frequency_; }
    const std::string& Description() const { return description_; }

private:
    SdlAudioOutput() = default;
    uint32_t device_ = 0;
    int frequency_ = 0;
    std::string description_;
};

}  // namespace hitch::platform
