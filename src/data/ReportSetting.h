#pragma once
#include <string>

#include "platform/assets/Asset.h"

namespace hitch {

/// Keys of the attribution analytics SDK, loaded from "Setting/ReportSetting.asset".
class ReportSetting final : public platform::SettingsAsset {
public:
    std::string appsFlyerDevKeyIOS;      ///< not read
    std::string appsFlyerDevKeyAndroid;  ///< the developer key on every platform
    std::string appsFlyerIosAppId;       ///< not read

    const std::string& AppsFlyerDevKeyIOS() const { return appsFlyerDevKeyIOS; }
    const std::string& AppsFlyerDevKeyAndroid() const { return appsFlyerDevKeyAndroid; }
    const std::string& AppsFlyerIosAppId() const { return appsFlyerIosAppId; }

    void Read(platform::FieldReader& reader) override;
};

}  // namespace hitch
