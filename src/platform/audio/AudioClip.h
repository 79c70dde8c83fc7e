#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace hitch::platform {

/// A clip that cannot be read: names the file and the problem.
class AudioClipError : public std::runtime_error {
public:
    AudioClipError(const std::string& file, const std::string& problem);
    const std::string& File() const { return file_; }

private:
    std::string file_;
};

/// The samples of a clip, shared with the voices that play it, so that a clip rewritten or
/// destroyed mid-play never pulls the data from under the mixer.
struct AudioClipData {
    std::vector<float> samples;  ///< interleaved, -1..1
    int channels = 1;
    int frequency = 44100;  ///< samples per second per channel
    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

/// A sound held in memory as float PCM: read from a WAV file (8/16/24/32-bit integer or
/// 32-bit float, mono or stereo) or filled by code. Held by std::shared_ptr.
class AudioClip final : public Object {
public:
    /// A silent clip of `lengthSamples` frames; throws std::invalid_argument for a length
    /// below 1, channels other than 1 or 2, or a frequency outside 1000..192000 Hz.
    AudioClip(std::string name, int lengthSamples, int channels, int frequency);
    ~AudioClip() override;

    /// Reads a WAV file; throws AudioClipError naming the file for anything it cannot read.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    /// Parses WAV bytes; `file` names the source in errors and becomes the clip's name
    /// (without folders and extension).
    static std::shared_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, const std::string& file);

    int Channels() const { return data_->channels; }
    int Frequency() const { return data_->frequency; }
    /// Length in frames (samples per channel).
    int Samples() const { return static_cast<int>(data_->Frames()); }
    float Length() const;  ///< seconds

    /// Writes interleaved samples from frame `offsetSamples`; false (and nothing written)
    /// when they do not fit. Playing voices keep the samples they started with.
    bool SetData(std::span<const float> samples, int offsetSamples = 0);
    /// Copies interleaved samples from frame `offsetSamples`; false when out of range.
    bool GetData(std::span<float> out, int offsetSamples = 0) const;

    const std::shared_ptr<const AudioClipData>& Data() const { return data_; }

protected:
    void OnDestroyRequested() override;

private:
    AudioClip(std::string name, std::shared_ptr<const AudioClipData> data);
    std::shared_ptr<const AudioClipData> data_;
};

}  // namespace hitch::platform
