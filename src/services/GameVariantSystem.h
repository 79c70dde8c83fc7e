#pragma once
#include <memory>
#include <optional>
#include <string>

#include "data/GameVariantSetting.h"
#include "data/VariantAssetData.h"
#include "platform/async/Task.h"
#include "runtime/SystemBase.h"

namespace hitch {

/// The game variant chosen at start-up (none for the default game) and the asset paths it
/// replaces. Every asset path of the game is formed here: a path the variant lists goes to
/// its folder under "Assets/Game/Variants/", any other to "Assets/Game/".
class GameVariantSystem final : public SystemBase<GameVariantSystem> {
public:
    /// The current system's logic, or Default without a system or a variant.
    static GameVariantLogic CurrentLogic();

    const GameVariantSetting::VariantConfig* CurrentVariantConfig() const {
        return currentVariantConfig_ ? &*currentVariantConfig_ : nullptr;
    }
    const VariantAssetData* CurrentVariantAssetData() const { return currentVariantAssetData_.get(); }
    /// "Assets/Game/Variants/<folder>/VariantAssetData.asset" of the variant; empty for none.
    std::string VariantAssetDataPath() const;
    /// Loads and prepares the variant's asset list; completes at once for the default game.
    /// Fails with "无法载入" + path when the list cannot be loaded.
    platform::Task<void> LoadVariantAssetDataAsync();
    /// Takes the loaded asset list of the variant (calls Init on it).
    void SetVariantAssetData(std::shared_ptr<VariantAssetData> data);

    std::string GetVariantSceneAssetPath(const std::string& relativePath) const;
    std::string GetVariantEntityAssetPath(const std::string& relativePath) const;
    std::string GetVariantUIFormAssetPath(const std::string& relativePath) const;
    std::string GetVariantUISpriteAssetPath(const std::string& relativePath) const;
    std::string GetVariantCommonAssetPath(const std::string& relativePath) const;

    /// Path redirection of a path relative to the game folder.
    static std::string FindVariantPath(const GameVariantSetting::VariantConfig* config,
                                       const VariantAssetData* data,
                                       const std::string& relativePathFromGameFolder);

private:
    friend class SystemBase<GameVariantSystem>;
    explicit GameVariantSystem(const GameVariantSetting::VariantConfig* config = nullptr);
    // Hands the asset paths' variant redirection to AssetPathUtility while this system exists.
    void OnSystemAttached() override;
    void OnSystemDetached() override;
    std::string FindVariantPath(const std::string& relativePathFromGameFolder) const;

    std::optional<GameVariantSetting::VariantConfig> currentVariantConfig_;
    std::shared_ptr<VariantAssetData> currentVariantAssetData_;
};

}  // namespace hitch
