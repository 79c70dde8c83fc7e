/*
 * Builds small WAV files in memory, feeds them to AudioClip and checks the decoded samples or the
 * error text. MakeWav turns a WavLayout into bytes with a fixed chunk order, and some tests then
 * damage those bytes at known offsets, so changing what it writes before the samples means
 * updating those offsets. ErrorOf wraps the failing loads. The remaining tests cover editing clip
 * data in place of loading it, and loading the real sound effects from the source tree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace audio_clip_test {

using namespace hitch::platform;

namespace {

// Defaults describe 16-bit mono PCM at 8000 Hz. The tests fill this with designated initializers,
// which must follow declaration order, so reordering the fields breaks them.
struct WavLayout {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    std::vector<uint8_t> data;
    bool extensible = false;
};

// Writes the low bytes of v in little-endian order, as RIFF requires: 0xFFFE in 2 bytes becomes FE
// FF. At most 4 bytes make sense for a 32-bit value.
void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Reads exactly four characters, hence the trailing space in "fmt ".
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    // Byte by byte: GCC 12 misreads a ranged insert into a fresh vector as an overflow.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// Without the extensible part, the offsets are: LIST chunk at 12, format chunk at 24, its body at
// 32, data chunk at 48 and samples at 56.
std::vector<uint8_t> MakeWav(const WavLayout& s) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // Placeholder for the RIFF size, filled in at the end when the total is known.
    Put(b, 0, 4);
    PutTag(b, "WAVE");
    PutTag(b, "LIST");  // an unknown chunk of odd size, padded, before the format
    // The declared size is 3 and leaves out the pad byte. A reader must skip 4 bytes, or it looks
    // for the next chunk one byte too early.
    Put(b, 3, 4);
    b.insert(b.end(), {'a', 'b', 'c', 0});
    PutTag(b, "fmt ");
    // The extensible form adds a 2-byte length and 22 bytes to the basic 16, making 40.
    Put(b, s.extensible ? 40 : 16, 4);
    // 0xFFFE says that the real encoding tag follows in the extension.
    Put(b, s.extensible ? 0xFFFE : s.tag, 2);
    Put(b, s.channels, 2);
    Put(b, s.rate, 4);
    // Bytes per second, then bytes per frame: 16-bit mono at 8000 Hz gives 16000 and 2.
    Put(b, s.rate * s.channels * s.bits / 8, 4);
    Put(b, s.channels * s.bits / 8, 2);
    Put(b, s.bits, 2);
    if (s.extensible) {
        // The 22 bytes are valid bits (2), channel mask (4) and a 16-byte subformat that begins
        // with the encoding tag.
        Put(b, 22, 2);
        Put(b, s.bits, 2);
        Put(b, 0, 4);
        Put(b, s.tag, 2);
        b.insert(b.end(), 14, 0);
    }
    PutTag(b, "data");
    Put(b, static_cast<uint32_t>(s.data.size()), 4);
    // Data of odd length, such as the 3 bytes of the 8-bit case, gets no pad byte; nothing follows
    // it.
    b.insert(b.end(), s.data.begin(), s.data.end());
    // The RIFF size leaves out the tag and the size field themselves, 8 bytes.
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

// Catches AudioClipError only; an exception of another type escapes and fails the test.
std::string ErrorOf(const std::vector<uint8_t>& bytes) {
    try {
        AudioClip::FromWav(bytes, "Sound/Bad.wav");
    } catch (const AudioClipError& e) {
        EXPECT_EQ(e.File(), "Sound/Bad.wav");
        return e.what();
    }
    return "";
}

}  // namespace

// 8-bit samples are unsigned around 128, so 192 gives (192 - 128) / 128 = 0.5. The wider integers
// are signed: 0x4000 / 32768 is 0.5 as well. The float case stores 0.5 directly as 0x3F000000.
TEST(AudioClipTest, DecodesEverySampleEncodingToTheSameValues) {
    struct Case {
        const char* name;
        WavLayout layout;
    };
    // Each encodes the frames 0, +half, -half (first channel) and 0 (second channel, stereo).
    std::vector<Case> cases = {
        {"8-bit", {.bits = 8, .data = {128, 192, 64}}},
        {"16-bit", {.bits = 16, .data = {0, 0, 0x00, 0x40, 0x00, 0xC0}}},
        {"24-bit", {.bits = 24, .data = {0, 0, 0, 0, 0, 0x40, 0, 0, 0xC0}}},
        {"32-bit", {.bits = 32, .data = {0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0xC0}}},
        {"float", {.tag = 3, .bits = 32, .data = {0, 0, 0, 0, 0, 0, 0, 0x3F, 0, 0, 0, 0xBF}}},
        {"extensible 16-bit", {.bits = 16, .data = {0, 0, 0x00, 0x40, 0x00, 0xC0}, .extensible = true}},
        {"stereo 16-bit",
         {.channels = 2, .bits = 16, .data = {0, 0, 0, 0, 0x00, 0x40, 0, 0, 0x00, 0xC0, 0, 0}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::FromWav(MakeWav(c.layout), "Sound/Tone.wav");
        EXPECT_EQ(clip->Name(), "Tone");
        // Samples counts frames, not values: the stereo case holds 6 values but 3 samples. Checked
        // with ASSERT because the buffer below relies on it.
        ASSERT_EQ(clip->Samples(), 3);
        EXPECT_EQ(clip->Channels(), c.layout.channels);
        EXPECT_EQ(clip->Frequency(), 8000);
        EXPECT_FLOAT_EQ(clip->Length(), 3.0f / 8000);
        const int ch = clip->Channels();
        std::vector<float> s(static_cast<size_t>(3 * ch));
        ASSERT_TRUE(clip->GetData(s));
        EXPECT_FLOAT_EQ(s[0], 0.0f);
        // Data is interleaved, so frame n of the first channel is at n * ch: index 1 in mono, 2 in
        // stereo.
        EXPECT_NEAR(s[static_cast<size_t>(ch)], 0.5f, 1e-6);
        EXPECT_NEAR(s[static_cast<size_t>(2 * ch)], -0.5f, 1e-6);
        if (ch == 2) {
            EXPECT_FLOAT_EQ(s[3], 0.0f);
        }
    }
}

TEST(AudioClipTest, DamagedFilesNameTheFileAndTheProblem) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* problem;
    };
    // The headers are complete but the data chunk has length 0.
    auto withoutData = MakeWav({.data = {}});
    auto noFormat = MakeWav({.data = {0, 0}});
    // Offset 24 is the format chunk's tag. Renamed, it is skipped like other unknown chunks and
    // the data chunk turns up first.
    std::memcpy(noFormat.data() + 24, "junk", 4);  // rename the format chunk
    auto truncatedFormat = MakeWav({.data = {0, 0}});
    // Leaves 4 bytes of a format body that declares 16.
    truncatedFormat.resize(36);
    auto badAlign = MakeWav({.data = {0, 0}});
    // Offset 20 within the format chunk is the low byte of the block size, which turns 2 into 7.
    badAlign[24 + 20] = 7;
    std::vector<Case> cases = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"text", std::vector<uint8_t>(40, 'x'), "not a RIFF/WAVE file"},
        {"no format", noFormat, "data chunk comes before the format chunk"},
        {"only a header", std::vector<uint8_t>(noFormat.begin(), noFormat.begin() + 12), "no format chunk"},
        {"cut in the format", truncatedFormat, "format chunk is too short"},
        {"no samples", withoutData, "no samples"},
        {"compressed", MakeWav({.tag = 2, .bits = 4, .data = {0, 0}}), "unsupported sample encoding 2"},
        {"12-bit", MakeWav({.bits = 12, .data = {0, 0}}), "unsupported sample size of 12 bits"},
        {"64-bit float", MakeWav({.tag = 3, .bits = 64, .data = std::vector<uint8_t>(8)}),
         "float sample size"},
        {"surround", MakeWav({.channels = 6, .data = std::vector<uint8_t>(12)}), "6 channels"},
        {"slow", MakeWav({.rate = 10, .data = {0, 0}}), "sample rate 10 Hz"},
        {"block size", badAlign, "block size"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = ErrorOf(c.bytes);
        EXPECT_NE(error.find("Sound/Bad.wav"), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

TEST(AudioClipTest, ADataChunkLongerThanTheFileKeepsTheSamplesThatAreThere) {
    auto bytes = MakeWav({.data = {0, 0x40, 0, 0x40}});
    // The data chunk still declares 4 bytes but 3 remain: one whole 16-bit sample and half of
    // another, which is dropped.
    bytes.pop_back();  // a streamed writer that was cut off mid-sample
    auto clip = AudioClip::FromWav(bytes, "cut.wav");
    EXPECT_EQ(clip->Samples(), 1);
}

TEST(AudioClipTest, MissingFileIsAClearError) {
    try {
        AudioClip::LoadWav("/nonexistent/Click.wav");
        FAIL() << "no error";
    } catch (const AudioClipError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/Click.wav: the file cannot be opened"),
                  std::string::npos);
    }
}

// The clip has 4 stereo frames, 8 values. Offsets count frames: two frames at offset 2 just fit,
// while at offset 3 they would end at frame 5.
TEST(AudioClipTest, SetDataChecksRangeAndLeavesPlayingSamplesAlone) {
    AudioClip clip("tone", 4, 2, 22050);
    // Holds the data as it was, to show that SetData swaps in new data instead of writing into
    // what a voice may be reading.
    auto before = clip.Data();
    const float samples[] = {0.25f, -0.25f, 2.0f, -9.0f};
    EXPECT_TRUE(clip.SetData(samples, 2));
    EXPECT_FALSE(clip.SetData(samples, 3));                // past the end
    EXPECT_FALSE(clip.SetData(std::span(samples, 3), 0));  // half a frame
    std::vector<float> out(8);
    ASSERT_TRUE(clip.GetData(out));
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 0, 0.25f, -0.25f, 1.0f, -1.0f}));  // clamped
    EXPECT_EQ(before->samples, std::vector<float>(8, 0.0f));  // a voice holding the old data hears no change
    EXPECT_THROW(AudioClip("x", 0, 1, 44100), std::invalid_argument);
    EXPECT_THROW(AudioClip("x", 1, 3, 44100), std::invalid_argument);
}

TEST(AudioClipTest, TheGeneratedSoundEffectsLoad) {
    for (const char* name : {"Click", "CoinLand", "Hit"}) {
        SCOPED_TRACE(name);
        auto clip = AudioClip::LoadWav(std::string(HITCH_SOURCE_ASSETS_DIR) + "/Game/Sound/" + name + ".wav");
        EXPECT_EQ(clip->Name(), name);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Frequency(), 44100);
        EXPECT_GT(clip->Length(), 0.03f);
        EXPECT_LT(clip->Length(), 1.0f);
        // One value per frame is enough because these clips are mono.
        std::vector<float> s(static_cast<size_t>(clip->Samples()));
        ASSERT_TRUE(clip->GetData(s));
        float peak = 0;
        // Takes absolute values, so a negative swing counts towards the peak too.
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.2f);                  // audible
        EXPECT_LT(peak, 0.99f);                 // not clipped
        EXPECT_LT(std::abs(s.front()), 0.01f);  // no click at the start
    }
}

}  // namespace audio_clip_test
