/*
 * Pins down how the advertisement system behaves when no ad can be shown: requests end at once, a
 * pending reward is answered with "not earned", and a pending interstitial action is dropped. It
 * also checks the hooks around playback, which mute the sound and stop the cameras on iPhone and
 * leave other platforms alone. The platform override and the master volume are global, so the
 * fixture puts both back after each test.
 */
#include <filesystem>

#include "camera/GameMainCamera.h"
#include "camera/UICamera.h"
#include "data/GameDataSystem.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "runtime/RuntimeTestSupport.h"
#include "services/AdvertisementSystem.h"

namespace advertisement_system_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

class AdvertisementSystemTest : public hitch::test::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        ads = AdvertisementSystem::Create();
    }
    // Runs after every test, whether or not it changed these values, so a simulated iPhone or a
    // muted mixer cannot leak into the next one.
    void TearDown() override {
        Application::SetPlatformOverride(std::nullopt);
        AudioMixer::SetMasterVolume(1);
        RuntimeFixture::TearDown();
    }
    // Creates the player data over a fresh save file. The folder is the same on every run, so an
    // old save is deleted first; otherwise its contents could decide the audio setting.
    GameDataSystem* MakeData(bool audioEnable) {
        const std::string dir = ::testing::TempDir() + "hitch-ads";
        std::filesystem::create_directories(dir);
        std::filesystem::remove(dir + "/save.dat");
        GameDataSystem* data = GameDataSystem::Create(dir + "/save.dat", std::vector<uint8_t>{7}, true);
        data->SetAudioEnable(audioEnable);
        return data;
    }
    AdvertisementSystem* ads = nullptr;
};

}  // namespace

TEST_F(AdvertisementSystemTest, NothingCanBeShownAndTheShowsEndAtOnce) {
    EXPECT_FALSE(ads->CanShowInterstitial());
    EXPECT_FALSE(ads->CanShowReward());
    int calls = 0;
    ads->ShowInterstitial([&] { ++calls; });
    ads->ShowReward([&](bool) { ++calls; });
    Frames(3);
    EXPECT_EQ(calls, 0);  // the callers' actions are neither kept nor called
    EXPECT_EQ(ads->InterstitialAdPlayedCount(), 0);

    auto interstitial = ads->ShowInterstitialAsync();
    // Already completed without a frame having run, so a caller that awaits a show never hangs.
    EXPECT_TRUE(interstitial.IsCompleted());
    auto reward = ads->ShowRewardAsync();
    ASSERT_TRUE(reward.IsCompleted());
    EXPECT_FALSE(reward.await_resume());
}

TEST_F(AdvertisementSystemTest, APendingRewardEndsOnceAsNotEarned) {
    std::vector<bool> results;
    // The first show answers the completion with false and clears it. The second show then finds
    // nothing pending, and the result list stays at one entry.
    ads->SetPendingRewardCompletion([&](bool earned) { results.push_back(earned); });
    ads->ShowReward([](bool) {});
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(ads->HasPendingRewardCompletion());
    ads->ShowReward([](bool) {});
    EXPECT_EQ(results.size(), 1u);

    // A completion that shows again is not called a second time from inside itself.
    ads->SetPendingRewardCompletion([&](bool earned) {
        results.push_back(earned);
        // Shows again from inside the completion. The pending entry must be cleared before it is
        // called, or this would call itself without end; the list grows from 1 to 2 just once.
        ads->ShowReward(nullptr);
    });
    ads->ShowReward(nullptr);
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(AdvertisementSystemTest, APendingInterstitialIsDroppedUncalled) {
    // No black form is open: hiding its input block changes nothing.
    int calls = 0;
    ads->SetPendingInterstitialCompletion([&] { ++calls; });
    ads->ShowInterstitial();
    EXPECT_FALSE(ads->HasPendingInterstitialCompletion());
    EXPECT_EQ(calls, 0);
}

TEST_F(AdvertisementSystemTest, PlaybackHooksActOnIPhoneOnly) {
    struct Case {
        const char* name;
        RuntimePlatform platform;
        bool audioEnable;
        // Every case starts at volume 0.5. Other platforms keep it throughout; an iPhone goes to 0
        // during playback and afterwards to 1 or 0 by the sound switch, not back to 0.5.
        float volumeDuringPlay;
        float volumeAfterPlay;
    };
    const Case cases[] = {
        {"Android", RuntimePlatform::Android, true, 0.5f, 0.5f},
        {"desktop", RuntimePlatform::LinuxPlayer, false, 0.5f, 0.5f},
        {"iPhone, audio on", RuntimePlatform::IPhonePlayer, true, 0.0f, 1.0f},
        {"iPhone, audio off", RuntimePlatform::IPhonePlayer, false, 0.0f, 0.0f},
    };
    GameDataSystem* data = MakeData(false);
    // Both cameras live through all the cases, so each case starts from the state in which the
    // previous one left them.
    GameObject* uiCameraObject = GameObject::Create("UICamera");
    Camera* uiCamera = uiCameraObject->AddComponent<Camera>();
    uiCameraObject->AddComponent<UICamera>();
    GameObject* mainCameraObject = GameObject::Create("GameCamera");
    mainCameraObject->AddComponent<Camera>();
    GameMainCamera* mainCamera = mainCameraObject->AddComponent<GameMainCamera>();
    ASSERT_TRUE(mainCamera->IsRenderingEnabled());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application::SetPlatformOverride(c.platform);
        data->SetSoundOn(c.audioEnable);  // the sound switch, as the player sets it
        // 0.5 is neither the muted nor the full volume, so any write by the hooks shows up in the
        // checks.
        AudioMixer::SetMasterVolume(0.5f);
        const bool iPhone = c.platform == RuntimePlatform::IPhonePlayer;
        ads->OnStartPlayAdvertisement();
        EXPECT_EQ(AudioMixer::MasterVolume(), c.volumeDuringPlay);
        EXPECT_EQ(uiCamera->Enabled(), !iPhone);
        EXPECT_EQ(mainCamera->IsRenderingEnabled(), !iPhone) << "the level's camera stops too";
        // The cameras must be on again after the stop on every platform, including those where the
        // start never turned them off.
        ads->OnStopPlayAdvertisement();
        EXPECT_EQ(AudioMixer::MasterVolume(), c.volumeAfterPlay);
        EXPECT_TRUE(uiCamera->Enabled());
        EXPECT_TRUE(mainCamera->IsRenderingEnabled());
    }
    Object::Destroy(mainCameraObject);
    Object::Destroy(uiCameraObject);
    // Without player data the sound stays off after an iPhone playback.
    systemManager->RemoveComponent(GameDataSystem::ClassId());
    Application::SetPlatformOverride(RuntimePlatform::IPhonePlayer);
    // With the data system gone there is no sound switch to consult at the stop, so the 0 set at
    // the start remains.
    ads->OnStartPlayAdvertisement();
    ads->OnStopPlayAdvertisement();
    EXPECT_EQ(AudioMixer::MasterVolume(), 0.0f);
}

}  // namespace advertisement_system_test
