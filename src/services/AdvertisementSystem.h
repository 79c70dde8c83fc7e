#pragma once
#include <functional>
#include <memory>

#include "platform/async/Task.h"
#include "runtime/SystemBase.h"
#include "services/AdLoader.h"

namespace hitch {

/// The game's door to interstitial and rewarded advertisements. No advertisement network is
/// connected: nothing can be shown, the show operations end at once, and the awaitable
/// shows complete at once (a rewarded one as not earned). The hooks a network would call
/// around a playback silence the game and stop its cameras on iOS. Created at start-up.
class AdvertisementSystem final : public SystemBase<AdvertisementSystem> {
public:
    bool NeedUpdate() const override { return true; }

    bool CanShowInterstitial() const { return false; }
    bool CanShowReward() const { return false; }
    /// Drops a pending interstitial completion (uncalled) and hides the input block.
    void ShowInterstitial(std::function<void()> onComplete = nullptr);
    /// Ends a pending rewarded completion as not earned (called once, with false) and hides
    /// the input block.
    void ShowReward(std::function<void(bool)> onComplete);
    platform::Task<void> ShowInterstitialAsync();
    /// Yields whether the reward was earned.
    platform::Task<bool> ShowRewardAsync();

    int InterstitialAdPlayedCount() const { return interstitialAdPlayedCount; }

    // What an attached network calls.
    /// Playback starts: on iOS the game goes silent and its cameras stop rendering.
    void OnStartPlayAdvertisement();
    /// Playback ends: on iOS the sound comes back if the player has it on, and the cameras
    /// render again.
    void OnStopPlayAdvertisement();
    /// The completion to call when the interstitial being shown ends.
    void SetPendingInterstitialCompletion(std::function<void()> onComplete) {
        onInterstitialAdPlayComplete = std::move(onComplete);
    }
    /// The completion to call when the rewarded advertisement being shown ends.
    void SetPendingRewardCompletion(std::function<void(bool)> onComplete) {
        onRewardAdPlayComplete = std::move(onComplete);
    }
    bool HasPendingInterstitialCompletion() const { return static_cast<bool>(onInterstitialAdPlayComplete); }
    bool HasPendingRewardCompletion() const { return static_cast<bool>(onRewardAdPlayComplete); }

private:
    friend class SystemBase<AdvertisementSystem>;
    AdvertisementSystem() = default;

    /// Shows or hides the full-screen input block of the black form, when it is open.
    void EnableBlock(bool isEnable);
    /// Turns rendering of the main game camera and of the UI camera on or off, each if it exists.
    static void EnableGameCameras(bool isEnable);

    std::unique_ptr<AdLoader> rewardAdLoader, interstitialAdLoader,
        bannerAdLoader;  ///< none without a network
    std::function<void()> onInterstitialAdPlayComplete;
    std::function<void(bool)> onRewardAdPlayComplete;
    float lastInterstitialShownTime = 0;  ///< unscaled seconds
    int interstitialAdPlayedCount = 0;
};

}  // namespace hitch
