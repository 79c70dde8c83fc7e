#pragma once
#include <string>

namespace hitch {

/// The one set of rules that forms asset paths: "Assets/Game/" + sub-folder + name, or the
/// same under the active variant's folder when the variant replaces that asset. The variant
/// system, a layer above, hands in its finder while it exists; without one the default
/// game's paths are formed.
class AssetPathUtility {
public:
    /// The asset path for a path under "Assets/Game/", maybe under a variant's folder.
    using VariantPathFinder = std::string (*)(const std::string& pathFromGameFolder);
    /// Null puts the default paths back.
    static void SetVariantPathFinder(VariantPathFinder finder);
    /// "Setting/GameSetting.asset" → "Assets/Game/Setting/GameSetting.asset", for every variant.
    static std::string DefaultPath(const std::string& pathFromGameFolder);

    static constexpr const char* SceneExtension = ".scene";
    static constexpr const char* PrefabExtension = ".prefab";

    /// "LevelScene/3" → "Assets/Game/Scene/LevelScene/3.scene"
    static std::string GetSceneAssetPath(const std::string& relativePath);
    /// "Trailer/Trailer_02" → "Assets/Game/Entity/Trailer/Trailer_02.prefab"
    static std::string GetEntityAssetPath(const std::string& relativePath);
    static std::string GetUIFormAssetPath(const std::string& relativePath);
    /// "coin" → "Assets/Game/UI/Sprites/coin.png"
    static std::string GetSpritePath(const std::string& relativePath);
    /// "Setting/GameSetting.asset" → "Assets/Game/Setting/GameSetting.asset"
    static std::string GetCommonAssetPath(const std::string& relativePath);
};

}  // namespace hitch
