/*
 * Plays short generated clips frame by frame and checks how the sound system shares its audio
 * sources. The sources sit on one holder object: a play takes a free source or adds a new one, and
 * the frame update frees it once its sound has ended or faded out. A source obtained by a caller
 * stays out of this cycle until it is released. The tests also cover the fades and the audio
 * switch, which acts on the mixer's master volume and not on single sources.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/core/Time.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "runtime/RuntimeTestSupport.h"
#include "runtime/events/OnAudioStatusChangedEventArgs.h"
#include "services/SoundSystem.h"

namespace sound_system_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

// A clip of constant value at 1000 Hz.
std::shared_ptr<AudioClip> Tone(float seconds) {
    // At 1000 Hz one sample lasts a millisecond, so 0.1 s gives 100 samples.
    const int frames = static_cast<int>(seconds * 1000);
    auto clip = std::make_shared<AudioClip>("tone", frames, 1, 1000);
    clip->SetData(std::vector<float>(static_cast<size_t>(frames), 0.5f));
    return clip;
}

std::shared_ptr<SoundProperty> Sound(float seconds, bool canDuplicate, float fadeIn = 0, float fadeOut = 0,
                                     bool loop = false) {
    auto p = std::make_shared<SoundProperty>();
    p->clip = Tone(seconds);
    // Below 1 on purpose: a source at 0.8 has taken its volume from the property, and a fade can
    // be seen to stop short of it.
    p->volume = 0.8f;
    p->canDuplicate = canDuplicate;
    p->fadeInTime = fadeIn;
    p->fadeOutTime = fadeOut;
    p->isLoop = loop;
    return p;
}

class SoundSystemTest : public hitch::test::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The master volume is static and outlives a test, so it is set here and again in
        // TearDown.
        AudioMixer::SetMasterVolume(1);
        sound = SoundSystem::Create();
    }
    void TearDown() override {
        RuntimeFixture::TearDown();
        AudioMixer::SetMasterVolume(1);
    }
    // Frames until `entityCount` sources are free again, at most `limit`.
    int FramesUntilFree(int freeCount, int limit = 600) {
        // Runs a frame before each look, so the smallest result is 1. The match is exact: a count
        // that jumps past freeCount runs on to the limit and gives -1. The default limit is 10 s
        // at 60 frames per second.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (sound->FreeAudioSourceCount() == freeCount) return i;
        }
        return -1;
    }
    SoundSystem* sound = nullptr;
};

}  // namespace

TEST_F(SoundSystemTest, TheHolderStartsEmpty) {
    ASSERT_NE(sound->Holder(), nullptr);
    EXPECT_EQ(sound->Holder()->Name(), "Audio Source - 0");
    EXPECT_EQ(sound->SpawnedAudioSourceCount(), 0);
}

TEST_F(SoundSystemTest, ANonDuplicableSoundWaitsUntilTheFirstPlayIsRecycled) {
    auto click = Sound(0.1f, false);
    sound->Play(click);
    sound->Play(click);  // still playing: refused
    EXPECT_EQ(sound->PlayingAudioSourceCount(), 1);
    EXPECT_EQ(sound->SpawnedAudioSourceCount(), 1);

    const int frames = FramesUntilFree(1);
    EXPECT_GE(frames, 6);  // 0.1 s at 60 frames per second
    // Two frames of slack, for the start of the clip and for the update that notices its end.
    EXPECT_LE(frames, 8);
    EXPECT_EQ(sound->PlayingAudioSourceCount(), 0);

    sound->Play(click);  // the recycled source plays it again
    EXPECT_EQ(sound->PlayingAudioSourceCount(), 1);
    EXPECT_EQ(sound->SpawnedAudioSourceCount(), 1);
    EXPECT_EQ(sound->FreeAudioSourceCount(), 0);
}

TEST_F(SoundSystemTest, DuplicablePlaysTakeOneSourceEachAndTheHolderCountsThem) {
    auto coin = Sound(0.2f, true);
    sound->Play(coin);
    sound->Play(coin);
    EXPECT_EQ(sound->PlayingAudioSourceCount(), 2);
    EXPECT_EQ(sound->SpawnedAudioSourceCount(), 2);
    // The holder's name carries the number of sources ever added, so it does not drop when they
    // become free.
    EXPECT_EQ(sound->Holder()->Name(), "Audio Source - 2");
    // These pointers are used again after recycling. That works because a freed source stays on
    // the holder and is not destroyed.
    std::vector<AudioSource*> sources;
    sound->Holder()->GetComponents(sources);
    ASSERT_EQ(sources.size(), 2u);
    for (AudioSource* s : sources) {
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_EQ(s->SpatialBlend(), 0.0f);
        EXPECT_FALSE(s->PlayOnAwake());
        EXPECT_FLOAT_EQ(s->Volume(), 0.8f);
    }
    ASSERT_GT(FramesUntilFree(2), 0);
    for (AudioSource* s : sources) EXPECT_EQ(s->Clip(), nullptr);  // a recycled source lets go of its clip
    sound->Play(coin);
    EXPECT_EQ(sound->SpawnedAudioSourceCount(), 2);  // the pool does not grow again
}

TEST_F(SoundSystemTest, AFadingOutSourceStaysBusyAndANewPlayTakesAnother) {
    // Looping, so only StopPlay can end it; its fade-out of 0.5 s lasts 30 frames.
    auto music = Sound(1, true, 0, 0.5f, true);
    sound->Play(music);
    Frames(3);
    sound->StopPlay(music);
    Frames(15);  // half-way through the fade
    std::vector<AudioSource*> sources;
    sound->Holder()->GetComponents(sources);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_TRUE(sources[0]->IsPlaying());
    EXPECT_GT(sources[0]->Volume(), 0.0f);
    EXPECT_LT(sources[0]->Volume(), 0.8f);
    EXPECT_EQ(sound->PlayingAudioSourceCount(), 1);

    sound->Play(music);  // the fading source is busy
    EXPECT_EQ(sound->SpawnedAudioSourceCount(), 2);
    const int frames = FramesUntilFree(1);
    // Half of the 30-frame fade was left, so about 15 frames remain. Only the first source is
    // freed, as the second play loops.
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 18);
    EXPECT_FALSE(sources[0]->IsPlaying());
    EXPECT_EQ(sound->PlayingAudioSourceCount(), 1);  // the second play goes on
}

TEST_F(SoundSystemTest, FadeInRisesFromSilenceToTheVolume) {
    auto swell = Sound(2, false, 0.5f);
    sound->Play(swell);
    std::vector<AudioSource*> sources;
    sound->Holder()->GetComponents(sources);
    ASSERT_EQ(sources.size(), 1u);
    // Silent right after Play, before any frame has run; otherwise the first moment would be heard
    // at full volume.
    EXPECT_EQ(sources[0]->Volume(), 0.0f);
    Frames(10);
    EXPECT_GT(sources[0]->Volume(), 0.0f);
    EXPECT_LT(sources[0]->Volume(), 0.8f);
    // 40 frames in all, past the 30 frames of the fade. The volume has to stop at 0.8 and not
    // climb on.
    Frames(30);
    EXPECT_FLOAT_EQ(sources[0]->Volume(), 0.8f);
}

TEST_F(SoundSystemTest, StopWithoutFadeStopsAtOnceAndOnlyThatProperty) {
    auto a = Sound(1, true);
    // Equal in every value to the first but a separate object, so this shows that StopPlay matches
    // the object and not its settings.
    auto b = Sound(1, true);
    sound->Play(a);
    sound->Play(b);
    sound->StopPlay(a);
    sound->StopPlay(nullptr);
    // The stopped source is counted as free only after an update.
    Frames(1);
    EXPECT_EQ(sound->PlayingAudioSourceCount(), 1);
    EXPECT_EQ(sound->FreeAudioSourceCount(), 1);
}

TEST_F(SoundSystemTest, TheAudioSwitchMutesAndRestoresEverySourceIncludingPlayingOnes) {
    auto music = Sound(5, true, 0, 0, true);
    sound->Play(music);
    auto* events = FrameworkServices::Get<EventService>();
    // Room for 8 frames of two channels. The mix runs at the clip's own 1000 Hz, so no resampling
    // changes the values.
    std::vector<float> out(2 * 8);

    events->Fire(nullptr, OnAudioStatusChangedEventArgs::Create(false));
    // The fired event is given a frame to be handled before the volume is read.
    Frames(1);
    EXPECT_EQ(AudioMixer::MasterVolume(), 0.0f);
    AudioMixer::Mix(out.data(), 8, 1000);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_TRUE(sound->Holder()->GetComponent<AudioSource>()->IsPlaying());  // silent, not stopped

    events->Fire(nullptr, OnAudioStatusChangedEventArgs::Create(true));
    Frames(1);
    EXPECT_EQ(AudioMixer::MasterVolume(), 1.0f);
    AudioMixer::Mix(out.data(), 8, 1000);
    // Sample 0.5 times source volume 0.8 times master volume 1 gives 0.4.
    EXPECT_NEAR(out[0], 0.4f, 1e-6);

    // Detached, the system no longer listens.
    systemManager->RemoveComponent(SoundSystem::ClassId());
    events->Fire(nullptr, OnAudioStatusChangedEventArgs::Create(false));
    Frames(1);
    EXPECT_EQ(AudioMixer::MasterVolume(), 1.0f);
}

TEST_F(SoundSystemTest, ObtainedSourcesAreTheCallersUntilReleased) {
    auto engine = Sound(0.1f, false);
    // The source comes with its clip set but silent; starting it is up to the caller.
    GameAudioSourceEntity* lent = sound->ObtainAudioSource(engine);
    ASSERT_NE(lent, nullptr);
    EXPECT_FALSE(lent->IsPlaying());
    EXPECT_EQ(lent->Clip(), engine->clip);
    // The override replaces the property's 0.8 until it is cleared with nullopt.
    lent->OverrideVolume(0.3f);
    EXPECT_FLOAT_EQ(lent->AudioSource()->Volume(), 0.3f);
    lent->Play();
    // The clip ends after about 6 frames, so 20 leave ample time for a wrong recycling. The wait
    // is expected to run out, and the count below is what matters.
    FramesUntilFree(1, 20);
    EXPECT_EQ(sound->FreeAudioSourceCount(), 0);  // never recycled by the update
    EXPECT_EQ(sound->ObtainedAudioSourceCount(), 1);
    lent->OverrideVolume(std::nullopt);
    EXPECT_FLOAT_EQ(lent->Volume(), 0.8f);

    sound->ReleaseObtainedAudioSource(lent);
    // Entering the source twice among the free ones would let two sounds share it. The two plays
    // below test this: the first takes the freed source, and the second has to add another.
    sound->ReleaseObtainedAudioSource(lent);  // a second release changes nothing
    sound->ReleaseObtainedAudioSource(nullptr);
    EXPECT_EQ(sound->FreeAudioSourceCount(), 1);
    EXPECT_EQ(sound->ObtainedAudioSourceCount(), 0);
    sound->Play(engine);
    sound->Play(Sound(0.1f, true));
    EXPECT_EQ(sound->SpawnedAudioSourceCount(), 2);
}

TEST_F(SoundSystemTest, AReusedSourceIsNotStoppedByTheFadeOfItsLastSound) {
    // The clip lasts 3 frames and the fade 120, so the source becomes free long before its fade
    // would have ended.
    auto fading = Sound(0.05f, true, 0, 2);
    GameAudioSourceEntity* lent = sound->ObtainAudioSource(fading);
    lent->Play();
    sound->ReleaseObtainedAudioSource(lent);  // fading out over 2 s
    Frames(10);                               // the clip itself ended meanwhile
    // Loops because a single pass of 1 s would end after 60 frames, well before the check at 150.
    auto next = Sound(1, false, 0, 0, true);
    sound->Play(next);  // reuses the source
    EXPECT_EQ(sound->SpawnedAudioSourceCount(), 1);
    // With the 10 frames above this makes 160, beyond the 120 of the old fade. A fade still
    // attached to the source would have silenced or stopped the new sound by now.
    Frames(150);  // past the old fade's end
    auto* source = sound->Holder()->GetComponent<AudioSource>();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
}

}  // namespace sound_system_test
