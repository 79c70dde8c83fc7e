/*
 * Checks AudioSource playback and the AudioMixer output, mostly without an audio device. In
 * headless runs voices move on in two ways: app.Frames advances them by the frame clock, and a
 * direct call to Mix advances them by the frames it renders. The tests use constant or ramp clips
 * at 1000 Hz, so the expected output can be worked out by hand. The last two tests open SDL's
 * dummy driver by changing an environment variable, and the final one lets the device thread play
 * a clip in real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/core/CoreTestSupport.h"
#include "platform/core/Time.h"

namespace audio_source_test {

using namespace hitch::platform;

namespace {

// A clip of constant value: `seconds` long at 1000 Hz.
std::shared_ptr<AudioClip> Tone(float seconds, float value = 0.5f, int channels = 1) {
    // At 1000 Hz one clip frame lasts a millisecond, so 0.1 s gives 100 frames.
    const int frames = static_cast<int>(seconds * 1000);
    auto clip = std::make_shared<AudioClip>("tone", frames, channels, 1000);
    std::vector<float> samples(static_cast<size_t>(frames * channels), value);
    clip->SetData(samples);
    return clip;
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The master volume is static and outlives a test, so it is reset on both sides.
    void SetUp() override { AudioMixer::SetMasterVolume(1); }
    void TearDown() override { AudioMixer::SetMasterVolume(1); }
    // Turns off play-on-awake, which is on by default, so that the source stays silent until the
    // test calls Play.
    AudioSource* NewSource(std::shared_ptr<AudioClip> clip) {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(std::move(clip));
        return source;
    }
    // Output is interleaved stereo: out[2 * n] is the left value of frame n and out[2 * n + 1] the
    // right one. Each call also moves the playing voices on, so successive calls hear successive
    // parts of a clip.
    std::vector<float> MixFrames(int frames, int frequency = 1000) {
        std::vector<float> out(static_cast<size_t>(2 * frames));
        AudioMixer::Mix(out.data(), frames, frequency);
        return out;
    }
    test::HeadlessApp app;
};

}  // namespace

TEST_F(AudioSourceTest, HeadlessRunsHaveNoDeviceAndAClipEndsOnTheFrameClock) {
    auto* source = NewSource(Tone(0.1f));
    source->Play();
    EXPECT_FALSE(AudioMixer::HasDevice());
    EXPECT_TRUE(source->IsPlaying());
    app.Frames(5);  // 5/60 s < 0.1 s
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 5.0f / 60, 1e-3);
    // 7/60 s is about 0.117 s, past the clip's 0.1 s. Once ended, the source reports time 0, not
    // the clip's length.
    app.Frames(2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopingPlaysOnUntilStoppedAndTimeScaleDoesNotMatter) {
    auto* source = NewSource(Tone(0.05f));
    source->SetLoop(true);
    source->Play();
    Time::SetTimeScale(0);
    // Half a second of unscaled time, ten times the clip's length. The position must wrap to stay
    // within 0.05 s.
    app.Frames(30);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_LE(source->Time(), 0.05f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    Time::SetTimeScale(1);
    source->SetLoop(false);
    source->Play();
    // 5/60 s is about 0.083 s, so the same clip now ends because looping is off.
    app.Frames(5);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeDisableAndDestroy) {
    auto* go = GameObject::Create("Awake");
    // Made inactive before the component is added, so that play-on-awake cannot fire before there
    // is a clip.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(Tone(1));
    EXPECT_TRUE(source->PlayOnAwake());
    source->Play();  // the object is inactive: refused
    EXPECT_FALSE(source->IsPlaying());
    // Activating the object triggers play-on-awake, and so does enabling the component again
    // below.
    go->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    source->SetEnabled(true);
    EXPECT_TRUE(source->IsPlaying());
    // Compared as a difference, so the check does not depend on how many other voices are playing.
    const int voices = AudioMixer::PlayingVoiceCount();
    Object::Destroy(go);
    app.Frames(1);
    EXPECT_EQ(AudioMixer::PlayingVoiceCount(), voices - 1);
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOneAndPlayRestarts) {
    auto* source = NewSource(Tone(1));
    source->Play();
    // Six frames take the position to about 0.1 s, so the return to 0 after the second Play is
    // visible.
    app.Frames(6);
    EXPECT_GT(source->Time(), 0.05f);
    source->Play();
    EXPECT_EQ(source->Time(), 0.0f);
    source->SetClip(Tone(1));
    EXPECT_FALSE(source->IsPlaying());
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, MixAppliesVolumeMuteAndMasterVolume) {
    auto* source = NewSource(Tone(1, 0.5f));
    source->SetVolume(0.5f);
    source->Play();
    auto out = MixFrames(4);
    // Clip value 0.5 times volume 0.5. A mono, non-spatial clip reaches both sides at full gain.
    EXPECT_NEAR(out[0], 0.25f, 1e-6);
    EXPECT_NEAR(out[1], 0.25f, 1e-6);
    AudioMixer::SetMasterVolume(0.5f);
    out = MixFrames(4);
    // Clip 0.5, source 0.5 and master 0.5 multiply to 0.125.
    EXPECT_NEAR(out[2], 0.125f, 1e-6);
    // Out-of-range volumes are clamped rather than refused: 7 becomes 1 here, and -3 becomes 0 for
    // the source below.
    AudioMixer::SetMasterVolume(7);
    EXPECT_EQ(AudioMixer::MasterVolume(), 1.0f);
    source->SetMute(true);
    out = MixFrames(4);
    EXPECT_EQ(out[0], 0.0f);
    source->SetMute(false);
    source->SetVolume(-3);
    EXPECT_EQ(source->Volume(), 0.0f);
    source->SetVolume(1);
    out = MixFrames(4);
    EXPECT_NEAR(out[0], 0.5f, 1e-6);
    source->Stop();
}

TEST_F(AudioSourceTest, SilencedMixingOnlyMovesVoicesOnAndSoundComesBackWhereItWouldBe) {
    auto clip = std::make_shared<AudioClip>("ramp", 8, 1, 1000);
    const float ramp[] = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
    clip->SetData(ramp);
    auto* source = NewSource(clip);
    source->Play();
    AudioMixer::SetMasterVolume(0);
    // Passes over clip frames 0 to 3 in silence, so the next audible value is the ramp's fifth,
    // 0.4.
    auto out = MixFrames(4);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
    AudioMixer::SetMasterVolume(1);
    out = MixFrames(2);
    EXPECT_NEAR(out[0], 0.4f, 1e-6) << "the voice went on through the silence";
    AudioMixer::SetMasterVolume(0);
    // Six of the 8 clip frames are used up by now; four more run past the end.
    MixFrames(4);
    EXPECT_FALSE(source->IsPlaying()) << "a clip ends in the silence as it would have aloud";
}

TEST_F(AudioSourceTest, MixResamplesAndEndsClipsInsideABuffer) {
    auto clip = std::make_shared<AudioClip>("ramp", 4, 1, 1000);
    const float ramp[] = {0, 0.2f, 0.4f, 0.6f};
    clip->SetData(ramp);
    auto* source = NewSource(clip);
    source->Play();
    // Output frame 1 falls at clip position 0.5, between 0 and 0.2, which gives 0.1. Output frame
    // 2 falls on the second sample, 0.2. Four clip frames fill 8 output frames, and the rest of
    // the 10 stays silent.
    auto out = MixFrames(10, 2000);   // two output frames per clip frame
    EXPECT_NEAR(out[2], 0.1f, 1e-6);  // halfway between the first two samples
    EXPECT_NEAR(out[4], 0.2f, 1e-6);
    EXPECT_EQ(out[2 * 8], 0.0f);  // the clip ended after 8 output frames
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, SpatialSoundsFadeWithDistanceAndPanToTheirSide) {
    auto* ears = GameObject::Create("Ears")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Current(), ears);
    auto* source = NewSource(Tone(1, 1.0f));
    source->SetSpatialBlend(1);
    source->SetMinDistance(2);
    source->GetTransform()->SetPosition({8, 0, 0});  // 8 m to the right
    source->Play();
    // Within the minimum distance of 2 m the sound is at full gain; at 8 m it is 2 / 8 = 0.25.
    // Being directly to the right, it leaves the left side silent.
    auto out = MixFrames(2);
    EXPECT_NEAR(out[0], 0.0f, 1e-6);
    EXPECT_NEAR(out[1], 0.25f, 1e-6);
    // Gain is blended halfway between 1 (2D) and 0.25 (3D), giving 0.625. Panning is halved as
    // well, so the left side gets half of that.
    source->SetSpatialBlend(0.5f);  // halfway to 2D
    out = MixFrames(2);
    EXPECT_NEAR(out[1], 0.625f, 1e-6);
    EXPECT_NEAR(out[0], 0.625f * 0.5f, 1e-6);
    source->SetSpatialBlend(1);
    source->GetTransform()->SetPosition({0, 0, 600});  // beyond the maximum distance
    app.Frames(1);                                     // the late pass picks up the move
    out = MixFrames(2);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    Object::Destroy(ears->GetGameObject());
    // The destroyed listener is no longer current once a frame has run.
    app.Frames(1);
    EXPECT_EQ(AudioListener::Current(), nullptr);
    source->Stop();
}

TEST(SdlAudioOutputTest, TheDummyDriverOpensAndAMissingDriverFailsAtOnce) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer from getenv. The pointer itself is still
    // tested later, to tell a variable that was unset from one that had a value.
    const std::string saved = previous ? previous : "";
    std::string error;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        // The inner block closes this output before another driver is selected.
        auto out = SdlAudioOutput::Open(error);
        ASSERT_NE(out, nullptr) << error;
        EXPECT_GT(out->Frequency(), 0);
        EXPECT_NE(out->Description().find("dummy"), std::string::npos);
    }
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // A failed open returns null and describes the problem in error, rather than throwing.
    EXPECT_EQ(SdlAudioOutput::Open(error), nullptr);
    EXPECT_FALSE(error.empty());
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDeviceTest, AWindowedRunPlaysThroughTheDeviceAndClipsEndInRealTime) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AppConfig config;
    config.quiet = true;
    config.dataDir = ::testing::TempDir() + "hitch-audio-device";
    {
        Application app(config);
        try {
            // Unlike the headless tests, this needs a real window; where none can be made the test
            // is skipped, not failed.
            app.Initialise();
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no off-screen window here: " << e.what();
        }
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(Tone(0.05f));
        source->Play();
        EXPECT_TRUE(AudioMixer::HasDevice());
        EXPECT_NE(AudioMixer::OutputDescription().find("dummy"), std::string::npos);
        // The device thread consumes the clip; allow far more than its 50 ms.
        const double start = TimeState::RealClockSeconds();
        // No app.Frames call is made here, so only the device thread can bring the clip to its
        // end. The 5 s limit keeps a stalled device from hanging the test.
        while (source->IsPlaying() && TimeState::RealClockSeconds() - start < 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(source->IsPlaying());
        Object::Destroy(source->GetGameObject());
    }
    // The mixer is used through static calls, not owned by the app block above, so its device is
    // closed explicitly before the driver variable is restored.
    AudioMixer::Shutdown();
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace audio_source_test
