#pragma once
#include <string>

#include "platform/assets/Asset.h"

namespace hitch {

/// Advertisement network configuration, loaded from "Setting/AdvertisementSetting.asset".
class AdvertisementSetting final : public platform::SettingsAsset {
public:
    std::string key;
    std::string androidInterstitialKey;
    std::string androidRewardKey;
    std::string androidBannerKey;
    std::string iosInterstitialKey;
    std::string iosRewardKey;
    std::string iosBannerKey;
    int interstitialAdCanPlayMinLevel = 3;
    float interstitialAdCoolDownSeconds = 60;  ///< seconds between two interstitials
    bool successRewardAdResetInterstitialAdCoolDown = true;

    const std::string& Key() const { return key; }
    /// The iOS unit ids on an iPhone, the Android ones everywhere else.
    const std::string& InterstitialKey() const;
    const std::string& RewardKey() const;
    const std::string& BannerKey() const;
    int InterstitialAdCanPlayMinLevel() const { return interstitialAdCanPlayMinLevel; }
    float InterstitialAdCoolDownSeconds() const { return interstitialAdCoolDownSeconds; }
    bool SuccessRewardAdResetInterstitialAdCoolDown() const {
        return successRewardAdResetInterstitialAdCoolDown;
    }

    void Read(platform::FieldReader& reader) override;
};

}  // namespace hitch
