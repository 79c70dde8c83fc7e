#pragma once
#include <string>
#include <vector>

#include "data/PersistenceData.h"
#include "platform/assets/Asset.h"
#include "platform/core/Random.h"

namespace hitch {

enum class GameVariantLogic : int { Default = 0 };

/// The A/B variants of the game and their lottery weights, loaded from
/// "Assets/Game/Variants/GameVariantSetting.asset".
class GameVariantSetting final : public platform::SettingsAsset {
public:
    struct VariantConfig {
        std::string name = "Variant";  ///< as stored in the player data
        std::string folder;            ///< under "Assets/Game/Variants/"
        GameVariantLogic logic = GameVariantLogic::Default;
        int weight = 100;  ///< lottery weight

        const std::string& Name() const { return name; }
        const std::string& Folder() const { return folder; }
        GameVariantLogic Logic() const { return logic; }
        int Weight() const { return weight; }
        void Read(platform::FieldReader& reader);
    };

    int variantVersion = 1;          ///< a player assigned under another version is assigned again
    int defaultVariantWeight = 100;  ///< lottery weight of the default game
    std::vector<VariantConfig> variantConfigs;

    int VariantVersion() const { return variantVersion; }
    int DefaultVariantWeight() const { return defaultVariantWeight; }
    const std::vector<VariantConfig>& VariantConfigs() const { return variantConfigs; }

    /// Chooses the player's variant (the stored one while the version holds, else by lottery)
    /// and records the choice in `data`. True and the config when the player is in a variant.
    bool CheckIsUseVariant(PersistenceData& data, platform::RandomGenerator& random,
                           const VariantConfig*& variantConfig) const;
    /// The same on the current player data (GameDataSystem must exist) with the engine's random source.
    bool CheckIsUseVariant(const VariantConfig*& variantConfig) const;

    void Read(platform::FieldReader& reader) override;
};

}  // namespace hitch
