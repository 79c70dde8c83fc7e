/*
 * Exercises the static sound calls with no resource set, with the set loaded, with no sound system
 * created, and with assets that lack the set. The set is shared static state, so the fixture
 * clears it before and after each test, and a test that needs the sounds calls LoadSet first.
 */
#include "platform/assets/AssetTestSupport.h"
#include "runtime/RuntimeTestSupport.h"
#include "services/SoundSystem.h"
#include "services/SoundUtility.h"

namespace sound_utility_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

class SoundUtilityTest : public hitch::test::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        SoundUtility::SetSoundResourceSet(nullptr);
    }
    void TearDown() override {
        SoundUtility::SetSoundResourceSet(nullptr);
        RuntimeFixture::TearDown();
    }
    // Starts the start-up load and runs frames until it has finished.
    void LoadSet() {
        auto load = SoundUtility::InitialLoadAsync();
        // At most ten frames, so a load that never completes fails the check below instead of
        // hanging the test.
        for (int i = 0; i < 10 && !load.IsCompleted(); ++i) Frames(1);
        // On failure this leaves only the helper: IsFaulted is not read on an unfinished load, but
        // the calling test still runs on.
        ASSERT_TRUE(load.IsCompleted());
        EXPECT_FALSE(load.IsFaulted());
    }
};

}  // namespace

TEST_F(SoundUtilityTest, WithoutASetOrAnEntryNothingHappens) {
    SoundSystem* sound = SoundSystem::Create();
    SoundUtility::PlaySound(0);
    SoundUtility::PlayButtonClickAudio();
    SoundUtility::StopSound(0);
    EXPECT_EQ(SoundUtility::ObtainSetupAudioSource(0), nullptr);
    SoundUtility::ReleaseObtainedAudioSource(nullptr);
    EXPECT_EQ(sound->SpawnedAudioSourceCount(), 0);

    LoadSet();
    // The set is present now, so what is missing is the entry: id 42 must give no source and spawn
    // none.
    SoundUtility::PlaySound(42);
    EXPECT_EQ(SoundUtility::ObtainSetupAudioSource(42), nullptr);
    EXPECT_EQ(sound->SpawnedAudioSourceCount(), 0);
}

TEST_F(SoundUtilityTest, TheStartUpLoadBringsTheShippedSoundsToEveryCall) {
    SoundSystem* sound = SoundSystem::Create();
    LoadSet();
    ASSERT_NE(SoundUtility::SoundResourceSet(), nullptr);

    SoundUtility::PlayButtonClickAudio();
    SoundUtility::PlaySound(SoundUtility::HitSoundId);
    EXPECT_EQ(sound->PlayingAudioSourceCount(), 2);
    // The click was played first, and the source found on the holder must carry its clip.
    auto* source = sound->Holder()->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Clip()->Name(), "Click");
    EXPECT_TRUE(source->IsPlaying());

    SoundUtility::StopSound(SoundUtility::HitSoundId);
    Frames(1);
    EXPECT_EQ(sound->PlayingAudioSourceCount(), 1);

    GameAudioSourceEntity* coin = SoundUtility::ObtainSetupAudioSource(SoundUtility::CoinLandSoundId);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Clip()->Name(), "CoinLand");
    SoundUtility::ReleaseObtainedAudioSource(coin);
    EXPECT_EQ(sound->ObtainedAudioSourceCount(), 0);
}

TEST_F(SoundUtilityTest, WithoutTheSoundSystemTheCallsAreIgnored) {
    LoadSet();
    SoundUtility::PlaySound(0);
    SoundUtility::StopSound(0);
    EXPECT_EQ(SoundUtility::ObtainSetupAudioSource(0), nullptr);
}

TEST_F(SoundUtilityTest, AMissingSetIsLoggedAndTheGameGoesOnWithoutSound) {
    // Both locals must exist before LoadSet, so that the load looks in the empty assets and its
    // error is recorded.
    platform::test::TempAssets emptyAssets;
    hitch::test::ErrorLog errors;
    LoadSet();
    EXPECT_EQ(SoundUtility::SoundResourceSet(), nullptr);
    EXPECT_TRUE(errors.Contains("Setting/SoundResourceSet.asset"));
}

}  // namespace sound_utility_test
