/*
 * Builds asset paths from short names by adding the folder and extension of the asset kind, then
 * lets the variant lookup choose between the variant's copy and the default path.
 */
#include "services/AssetPathUtility.h"

#include "services/GameVariantSystem.h"

namespace hitch {

namespace {
std::string Find(const std::string& path) {
    // Read on every call, so a change of variant affects the next lookup. Without a system both
    // arguments are null, which selects the default path.
    GameVariantSystem* system = GameVariantSystem::Current();
    return GameVariantSystem::FindVariantPath(system ? system->CurrentVariantConfig() : nullptr,
                                              system ? system->CurrentVariantAssetData() : nullptr, path);
}
}  // namespace

std::string AssetPathUtility::GetSceneAssetPath(const std::string& p) {
    return Find("Scene/" + p + SceneExtension);
}
std::string AssetPathUtility::GetEntityAssetPath(const std::string& p) {
    return Find("Entity/" + p + PrefabExtension);
}
std::string AssetPathUtility::GetUIFormAssetPath(const std::string& p) {
    return Find("UI/Form/" + p + PrefabExtension);
}
std::string AssetPathUtility::GetSpritePath(const std::string& p) {
    // "Icons/Coin" is looked up as "UI/Sprites/Icons/Coin.png".
    return Find("UI/Sprites/" + p + ".png");
}
std::string AssetPathUtility::GetCommonAssetPath(const std::string& p) {
    return Find(p);
}

}  // namespace hitch
