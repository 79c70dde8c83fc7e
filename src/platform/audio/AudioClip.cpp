/*
 * Holds sound samples as interleaved floats and builds them from RIFF/WAVE bytes. LoadWav reads a
 * whole file and hands it to FromWav, which walks the chunks, checks the format, and converts each
 * value through DecodeSample. The sample block is shared as const: SetData swaps in an altered
 * copy, so a holder of the earlier block keeps seeing the old samples. Offsets count frames, while
 * spans and the sample vector count single values, so offsets are multiplied by the channel count.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace hitch::platform {

namespace {

// Both the silent-clip constructor and FromWav use these limits. The constructor's message repeats
// the numbers as text, so change them together.
constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 192000;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more never shifts
// into the sign bit of an int.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The format chunk's fields as read; FromWav checks them only after its chunk walk has ended.
struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    int blockAlign = 0;
};

// Expects a format that passed FromWav's checks and bits / 8 readable bytes at p. That is why the
// default case can stand for 32-bit integers.
float DecodeSample(const uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        float v;
        uint32_t bits = U32(p);
        std::memcpy(&v, &bits, sizeof v);
        // Clamping alone would let NaN through, so non-finite values become silence first.
        return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned with 128 as the midpoint: 0 gives -1, 128 gives 0, 255
            // gives about 0.992.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
        case 24: {
            // The three bytes fill the top of the word so that the right shift by 8 carries the
            // sign down. Bytes FF FF FF become 0xFFFFFF00, which is -256, and then -1.
            int32_t v = static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) |
                                             (static_cast<uint32_t>(p[1]) << 16) |
                                             (static_cast<uint32_t>(p[2]) << 24)) >>
                        8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
    }
}

// Drops the directory and the last extension only: "sfx/hit.a.wav" gives "hit.a".
std::string ClipName(const std::string& file) {
    return std::filesystem::path(file).stem().string();
}

}  // namespace

AudioClipError::AudioClipError(const std::string& file, const std::string& problem)
    : std::runtime_error("Cannot read the sound " + file + ": " + problem), file_(file) {}

AudioClip::AudioClip(std::string name, int lengthSamples, int channels, int frequency) {
    if (lengthSamples < 1) throw std::invalid_argument("An audio clip needs at least one sample");
    if (channels != 1 && channels != 2) throw std::invalid_argument("An audio clip has one or two channels");
    if (frequency < kMinFrequency || frequency > kMaxFrequency)
        throw std::invalid_argument("An audio clip's frequency must be within 1000..192000 Hz");
    auto data = std::make_shared<AudioClipData>();
    data->channels = channels;
    data->frequency = frequency;
    // Filled with zeros, so a new clip is silent until SetData. The factors are widened first, so
    // the product is not computed in int.
    data->samples.assign(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f);
    data_ = std::move(data);
    SetName(std::move(name));
}

AudioClip::AudioClip(std::string name, std::shared_ptr<const AudioClipData> data) : data_(std::move(data)) {
    SetName(std::move(name));
}

AudioClip::~AudioClip() = default;

void AudioClip::OnDestroyRequested() {
    MarkDestroyed();
}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(data_->Frames()) / static_cast<double>(data_->frequency));
}

bool AudioClip::SetData(std::span<const float> samples, int offsetSamples) {
    const size_t channels = static_cast<size_t>(data_->channels);
    // Only whole frames are accepted: three values for a stereo clip return false and leave the
    // clip unchanged.
    if (offsetSamples < 0 || samples.size() % channels != 0) return false;
    const size_t first = static_cast<size_t>(offsetSamples) * channels;
    if (first + samples.size() > data_->samples.size()) return false;
    auto copy = std::make_shared<AudioClipData>(*data_);
    std::transform(samples.begin(), samples.end(), copy->samples.begin() + static_cast<std::ptrdiff_t>(first),
                   [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; });
    data_ = std::move(copy);
    return true;
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
    // A negative offset is raised to 0 here only to keep the conversion to size_t sensible; the
    // next check still rejects it. Unlike SetData, a span ending in mid-frame is allowed.
    const size_t first =
        static_cast<size_t>(std::max(offsetSamples, 0)) * static_cast<size_t>(data_->channels);
    if (offsetSamples < 0 || first + out.size() > data_->samples.size()) return false;
    std::copy_n(data_->samples.begin() + static_cast<std::ptrdiff_t>(first), out.size(), out.begin());
    return true;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AudioClipError(path, "the file cannot be opened");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw AudioClipError(path, "the file cannot be read");
    return FromWav(bytes, path);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, const std::string& file) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw AudioClipError(file, "not a RIFF/WAVE file");

    Format fmt;
    bool haveFormat = false;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        // The loop condition guarantees body <= bytes.size(), so the subtraction cannot wrap,
        // whereas body + size could where size_t has 32 bits.
        const bool truncated = size > bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (truncated || size < 16) throw AudioClipError(file, "the format chunk is too short");
            const uint8_t* p = bytes.data() + body;
            fmt.tag = U16(p);
            fmt.channels = U16(p + 2);
            // The cap keeps a huge rate a positive int; the range check below then rejects it.
            fmt.frequency = static_cast<int>(std::min<uint32_t>(U32(p + 4), 1u << 30));
            fmt.blockAlign = U16(p + 12);
            fmt.bits = U16(p + 14);
            if (fmt.tag == kFormatExtensible) {
                if (size < 40) throw AudioClipError(file, "the extensible format chunk is too short");
                fmt.tag = U16(p + 24);  // the sub-format GUID starts with the plain format tag
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) throw AudioClipError(file, "the data chunk comes before the format chunk");
            samples = bytes.data() + body;
            // A streamed writer may leave the size unset or too large: take what is there.
            sampleBytes = truncated ? bytes.size() - body : size;
            // The walk ends at the first data chunk, so chunks after it are never read.
            break;
        }
        if (truncated) break;
        // A 5-byte chunk at position 12 has its body at 20, and the next chunk starts at 26.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) throw AudioClipError(file, "no format chunk");
    if (fmt.tag != kFormatPcm && fmt.tag != kFormatFloat)
        throw AudioClipError(file, "unsupported sample encoding " + std::to_string(fmt.tag) +
                                       " (only integer PCM and 32-bit float)");
    if (fmt.tag == kFormatPcm && fmt.bits != 8 && fmt.bits != 16 && fmt.bits != 24 && fmt.bits != 32)
        throw AudioClipError(file, "unsupported sample size of " + std::to_string(fmt.bits) + " bits");
    if (fmt.tag == kFormatFloat && fmt.bits != 32)
        throw AudioClipError(file, "unsupported float sample size of " + std::to_string(fmt.bits) + " bits");
    if (fmt.channels != 1 && fmt.channels != 2)
        throw AudioClipError(file, std::to_string(fmt.channels) + " channels (only mono and stereo)");
    if (fmt.frequency < kMinFrequency || fmt.frequency > kMaxFrequency)
        throw AudioClipError(file, "sample rate " + std::to_string(fmt.frequency) + " Hz is out of range");
    // Bits and channels are already checked, so this is at least 1 and can serve as a divisor
    // below. For 24-bit stereo it is 2 * 24 / 8 = 6.
    const int frameBytes = fmt.channels * fmt.bits / 8;
    if (fmt.blockAlign != frameBytes)
        throw AudioClipError(file, "the block size does not match the sample format");
    if (!samples) throw AudioClipError(file, "no data chunk");
    // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames.
    const size_t frames = sampleBytes / static_cast<size_t>(frameBytes);
    if (frames == 0) throw AudioClipError(file, "no samples");

    auto data = std::make_shared<AudioClipData>();
    data->channels = fmt.channels;
    data->frequency = fmt.frequency;
    data->samples.resize(frames * static_cast<size_t>(fmt.channels));
    // Bytes per single value, not per frame, because the loop below counts values across both
    // channels.
    const size_t step = static_cast<size_t>(fmt.bits / 8);
    for (size_t i = 0; i < data->samples.size(); ++i)
        data->samples[i] = DecodeSample(samples + i * step, fmt);
    return std::shared_ptr<AudioClip>(new AudioClip(ClipName(file), std::move(data)));
}

}  // namespace hitch::platform
