#pragma once
#include <memory>

#include "data/AdvertisementSetting.h"
#include "data/GameSetting.h"
#include "data/QualitySetting.h"
#include "data/ReportSetting.h"
#include "platform/async/Task.h"

namespace hitch {

/// The four settings loaded at start-up, readable for the whole run. Each is set only by
/// LoadSettingsAsync; a settings file of another class is stored as null.
class SettingUtility {
public:
    static const std::shared_ptr<hitch::GameSetting>& GameSetting() { return gameSetting; }
    static const std::shared_ptr<hitch::QualitySetting>& QualitySetting() { return qualitySetting; }
    static const std::shared_ptr<hitch::ReportSetting>& ReportSetting() { return reportSetting; }
    static const std::shared_ptr<hitch::AdvertisementSetting>& AdvertisementSetting() {
        return advertisementSetting;
    }

    /// Requests "Setting/GameSetting.asset", "Setting/QualitySetting.asset",
    /// "Setting/ReportSetting.asset" and "Setting/AdvertisementSetting.asset" at once and stores
    /// them when all four have arrived. A failed load faults the task (naming the asset).
    static platform::Task<void> LoadSettingsAsync();

private:
    static inline std::shared_ptr<hitch::GameSetting> gameSetting;
    static inline std::shared_ptr<hitch::QualitySetting> qualitySetting;
    static inline std::shared_ptr<hitch::ReportSetting> reportSetting;
    static inline std::shared_ptr<hitch::AdvertisementSetting> advertisementSetting;
};

}  // namespace hitch
