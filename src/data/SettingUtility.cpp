/*
 * Loads the four start-up settings together and publishes them through static pointers. The
 * settings types are registered before the first request, and the getters return null until the
 * load has finished.
 */
#include "data/SettingUtility.h"

#include "data/SettingsTypes.h"
#include "runtime/ResourceUtility.h"

namespace hitch {

platform::Task<void> SettingUtility::LoadSettingsAsync() {
    RegisterSettingsTypes();
    // All four are requested in this frame; the tasks run side by side.
    auto game = ResourceUtility::LoadAssetAsync<hitch::GameSetting>("Setting/GameSetting.asset");
    auto quality = ResourceUtility::LoadAssetAsync<hitch::QualitySetting>("Setting/QualitySetting.asset");
    auto report = ResourceUtility::LoadAssetAsync<hitch::ReportSetting>("Setting/ReportSetting.asset");
    auto advertisement =
        ResourceUtility::LoadAssetAsync<hitch::AdvertisementSetting>("Setting/AdvertisementSetting.asset");
    auto gameResult = co_await game;
    auto qualityResult = co_await quality;
    auto reportResult = co_await report;
    auto advertisementResult = co_await advertisement;
    // Stored only after all four awaits: if one load throws, none of the pointers changes, so
    // readers never see a mix of old and new settings.
    gameSetting = std::move(gameResult);
    qualitySetting = std::move(qualityResult);
    reportSetting = std::move(reportResult);
    advertisementSetting = std::move(advertisementResult);
}

}  // namespace hitch
