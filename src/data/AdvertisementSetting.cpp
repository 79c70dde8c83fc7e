/*
 * Chooses ad unit ids by platform and fills the setting from its asset. The platform test lives in
 * one helper shared by the three getters, and both sets of ids are loaded whatever the device.
 */
#include "data/AdvertisementSetting.h"

#include "platform/core/Application.h"
#include "platform/core/FieldReader.h"

namespace hitch {

namespace {
bool OnIPhone() {
    return platform::Application::Platform() == platform::RuntimePlatform::IPhonePlayer;
}
}  // namespace

// The platform is asked on each call and nothing is cached. The result refers to a field of this
// setting, so it lives only as long as the setting does.
const std::string& AdvertisementSetting::InterstitialKey() const {
    return OnIPhone() ? iosInterstitialKey : androidInterstitialKey;
}
const std::string& AdvertisementSetting::RewardKey() const {
    return OnIPhone() ? iosRewardKey : androidRewardKey;
}
const std::string& AdvertisementSetting::BannerKey() const {
    return OnIPhone() ? iosBannerKey : androidBannerKey;
}

void AdvertisementSetting::Read(platform::FieldReader& reader) {
    // The general key is one string for both platforms; only the unit ids below come in pairs.
    reader.Read("key", key);
    reader.Read("androidInterstitialKey", androidInterstitialKey);
    reader.Read("androidRewardKey", androidRewardKey);
    reader.Read("androidBannerKey", androidBannerKey);
    reader.Read("iosInterstitialKey", iosInterstitialKey);
    reader.Read("iosRewardKey", iosRewardKey);
    reader.Read("iosBannerKey", iosBannerKey);
    reader.Read("interstitialAdCanPlayMinLevel", interstitialAdCanPlayMinLevel);
    reader.Read("interstitialAdCoolDownSeconds", interstitialAdCoolDownSeconds);
    reader.Read("successRewardAdResetInterstitialAdCoolDown", successRewardAdResetInterstitialAdCoolDown);
}

}  // namespace hitch
