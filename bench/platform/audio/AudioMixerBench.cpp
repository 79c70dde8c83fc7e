#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"

using namespace hitch::platform;

namespace {

// One device buffer (1024 frames at 48 kHz) with `voices` clips of 44.1 kHz playing.
void BM_MixBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    auto data = std::make_shared<AudioClipData>();
    data->frequency = 44100;
    data->channels = 1;
    data->samples.assign(44100, 0.25f);
    std::vector<AudioVoiceHandle> handles;
    for (int i = 0; i < voices; ++i) handles.push_back(AudioMixer::StartVoice(data, true, 0.5f, 0.5f));
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        AudioMixer::Mix(out.data(), 1024, 48000);
        benchmark::DoNotOptimize(out.data());
    }
    for (auto& h : handles) AudioMixer::StopVoice(h);
    state.SetItemsProcessed(state.iterations() * 1024 * voices);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32);

// A start and a stop, as a pooled sound source does for every sound effect.
void BM_StartStopVoice(benchmark::State& state) {
    auto data = std::make_shared<AudioClipData>();
    data->samples.assign(4410, 0.1f);
    for (auto _ : state) {
        AudioVoiceHandle h = AudioMixer::StartVoice(data, false, 1, 1);
        AudioMixer::StopVoice(h);
    }
}
BENCHMARK(BM_StartStopVoice);

}  // namespace
