/*
 * Lists the settings record classes the asset database has to know by name. Nothing here reads a
 * file: each call instantiates one template for one concrete class, which is why this source
 * includes every record's full header.
 */
#include "data/SettingsTypes.h"

#include "data/AdvertisementSetting.h"
#include "data/CameraSetting.h"
#include "data/GameSetting.h"
#include "data/GameVariantSetting.h"
#include "data/QualitySetting.h"
#include "data/ReportSetting.h"
#include "data/SoundSetting.h"
#include "data/TruckSetting.h"
#include "data/VariantAssetData.h"
#include "data/WheelSetting.h"
#include "data/WheelSuspensionSetting.h"
#include "platform/assets/AssetDatabase.h"

namespace hitch {

void RegisterSettingsTypes() {
    using platform::AssetDatabase;
    // One call per class, written out by hand; a new settings class named in a "$type" needs its
    // own line here.
    AssetDatabase::EnsureRegistered<GameSetting>();
    AssetDatabase::EnsureRegistered<QualitySetting>();
    AssetDatabase::EnsureRegistered<ReportSetting>();
    AssetDatabase::EnsureRegistered<AdvertisementSetting>();
    AssetDatabase::EnsureRegistered<GameVariantSetting>();
    AssetDatabase::EnsureRegistered<VariantAssetData>();
    AssetDatabase::EnsureRegistered<TruckSetting>();
    AssetDatabase::EnsureRegistered<WheelSetting>();
    AssetDatabase::EnsureRegistered<WheelSuspensionSetting>();
    AssetDatabase::EnsureRegistered<SoundSetting>();
    AssetDatabase::EnsureRegistered<CameraSetting>();
}

}  // namespace hitch
