#include "services/AdvertisementSystem.h"

#include "data/GameDataSystem.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Application.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "runtime/events/OnAdvertisementPlaybackChangedEventArgs.h"
#include "runtime/events/OnFullScreenUIBlockRequestedEventArgs.h"

namespace hitch {

namespace {
bool OnIPhone() {
    return platform::Application::Platform() == platform::RuntimePlatform::IPhonePlayer;
}
}  // namespace

void AdvertisementSystem::ShowInterstitial(std::function<void()> /*onComplete*/) {
    onInterstitialAdPlayComplete = nullptr;
    EnableBlock(false);
}

void AdvertisementSystem::ShowReward(std::function<void(bool)> /*onComplete*/) {
    // Taken out before the call, so that it runs once even if it shows again.
    if (auto pending = std::exchange(onRewardAdPlayComplete, nullptr)) pending(false);
    EnableBlock(false);
}

platform::Task<void> AdvertisementSystem::ShowInterstitialAsync() {
    ShowInterstitial([] {});
    // Nothing is connected that would ever call the completion: the show ends here.
    co_return;
}

platform::Task<bool> AdvertisementSystem::ShowRewardAsync() {
    ShowReward([](bool) {});
    co_return false;
}

void AdvertisementSystem::OnStartPlayAdvertisement() {
    if (!OnIPhone()) return;
    platform::AudioMixer::SetMasterVolume(0);
    EnableGameCameras(false);
}

void AdvertisementSystem::OnStopPlayAdvertisement() {
    if (!OnIPhone()) return;
    if (GameDataSystem* data = GameDataSystem::Current(); data && data->SoundOn())
        platform::AudioMixer::SetMasterVolume(1);
    EnableGameCameras(true);
}

// The UI and the cameras live in layers above: they hear these events at once.
void AdvertisementSystem::EnableBlock(bool isEnable) {
    if (auto* events = platform::FrameworkServices::Get<platform::EventService>())
        events->FireNow(this, OnFullScreenUIBlockRequestedEventArgs::Create(isEnable));
}

void AdvertisementSystem::EnableGameCameras(bool isEnable) {
    if (auto* events = platform::FrameworkServices::Get<platform::EventService>())
        events->FireNow(nullptr, OnAdvertisementPlaybackChangedEventArgs::Create(!isEnable));
}

}  // namespace hitch
