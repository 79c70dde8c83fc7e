/*
 * Redirects asset paths to the folder of the active game variant when that variant has its own
 * copy of the asset. While attached, the system serves as the path finder of AssetPathUtility. A
 * redirect needs both the config, given at construction, and the asset data, loaded later; until
 * both are there, lookups yield the default path.
 */
#include "services/GameVariantSystem.h"

#include "runtime/AssetPathUtility.h"
#include "runtime/ResourceUtility.h"
#include "util/GameLogicException.h"

namespace hitch {

GameVariantSystem::GameVariantSystem(const GameVariantSetting::VariantConfig* config) {
    // Copied, so the caller's config need not outlive the system. A null config means no variant.
    if (config) currentVariantConfig_ = *config;
}

void GameVariantSystem::OnSystemAttached() {
    // The finder asks for the current system on each lookup instead of capturing `this`, so it
    // never holds a pointer to a system that has gone.
    AssetPathUtility::SetVariantPathFinder([](const std::string& path) {
        GameVariantSystem* system = Current();
        return system ? system->FindVariantPath(path) : AssetPathUtility::DefaultPath(path);
    });
}

void GameVariantSystem::OnSystemDetached() {
    AssetPathUtility::SetVariantPathFinder(nullptr);
}

GameVariantLogic GameVariantSystem::CurrentLogic() {
    GameVariantSystem* system = Current();
    // No system and no variant both count as the default logic, so callers need no check of their
    // own.
    if (!system || !system->currentVariantConfig_) return GameVariantLogic::Default;
    return system->currentVariantConfig_->logic;
}

std::string GameVariantSystem::VariantAssetDataPath() const {
    if (!currentVariantConfig_) return {};
    return "Assets/Game/Variants/" + currentVariantConfig_->folder + "/VariantAssetData.asset";
}

platform::Task<void> GameVariantSystem::LoadVariantAssetDataAsync() {
    // Without a variant there is nothing to load, and the task completes without an error.
    if (!currentVariantConfig_) co_return;
    const std::string path = VariantAssetDataPath();
    std::shared_ptr<VariantAssetData> data;
    try {
        data = co_await ResourceUtility::LoadAssetAsync<VariantAssetData>(path, false);
    } catch (const ResourceLoadException&) {
        // A load exception is reduced to null so that it and an empty result end in the same error
        // naming the path. Other exceptions pass through unchanged.
        data.reset();
    }
    if (!data) throw GameLogicException("无法载入" + path);
    // Reached only with data in hand, so a failed load leaves the previous data in place.
    SetVariantAssetData(std::move(data));
}

void GameVariantSystem::SetVariantAssetData(std::shared_ptr<VariantAssetData> data) {
    currentVariantAssetData_ = std::move(data);
    // Null is accepted and clears the data, which sends later lookups back to the default paths.
    if (currentVariantAssetData_) currentVariantAssetData_->Init();
}

std::string GameVariantSystem::FindVariantPath(const GameVariantSetting::VariantConfig* config,
                                               const VariantAssetData* data, const std::string& path) {
    // With folder "Snow", a listed "UI/Sprites/Coin.png" becomes
    // "Assets/Game/Variants/Snow/UI/Sprites/Coin.png". ContainAsset is asked with the relative
    // path, before any prefix is added.
    if (config && data && data->ContainAsset(path))
        return "Assets/Game/Variants/" + config->folder + "/" + path;
    return AssetPathUtility::DefaultPath(path);
}

std::string GameVariantSystem::FindVariantPath(const std::string& path) const {
    return FindVariantPath(CurrentVariantConfig(), currentVariantAssetData_.get(), path);
}

std::string GameVariantSystem::GetVariantSceneAssetPath(const std::string& relativePath) const {
    return FindVariantPath("Scene/" + relativePath + AssetPathUtility::SceneExtension);
}

std::string GameVariantSystem::GetVariantEntityAssetPath(const std::string& relativePath) const {
    return FindVariantPath("Entity/" + relativePath + AssetPathUtility::PrefabExtension);
}

std::string GameVariantSystem::GetVariantUIFormAssetPath(const std::string& relativePath) const {
    return FindVariantPath("UI/Form/" + relativePath + AssetPathUtility::PrefabExtension);
}

std::string GameVariantSystem::GetVariantUISpriteAssetPath(const std::string& relativePath) const {
    return FindVariantPath("UI/Sprites/" + relativePath + ".png");
}

std::string GameVariantSystem::GetVariantCommonAssetPath(const std::string& relativePath) const {
    // The path is used as given, so the caller supplies both folder and extension.
    return FindVariantPath(relativePath);
}

}  // namespace hitch
