// The WAV loader behind every sound asset.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto clip =
            hitch::platform::AudioClip::FromWav(std::span<const uint8_t>(data, size), "Fuzz/Input.wav");
        // A clip that loaded hands out every frame it claims to have, and nothing past them.
        std::vector<float> all(static_cast<size_t>(clip->Samples()) * clip->Channels());
        if (!clip->GetData(all)) std::abort();
        float one[2];
        if (clip->GetData(std::span<float>(one, clip->Channels()), clip->Samples())) std::abort();
    } catch (const hitch::platform::AudioClipError&) {
    }
    return 0;
}
