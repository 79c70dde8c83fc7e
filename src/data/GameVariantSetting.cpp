/*
 * Decides which game variant a player gets and remembers it in the player's record. A choice made
 * under the same variant version is kept; a new version, or a stored name that no longer exists,
 * leads to a weighted draw. The name "Default" stands for playing without a variant.
 */
#include "data/GameVariantSetting.h"

#include <cstdint>

#include "data/GameDataSystem.h"
#include "platform/core/FieldReader.h"
#include "util/GameLogicException.h"

namespace hitch {

void GameVariantSetting::VariantConfig::Read(platform::FieldReader& reader) {
    reader.Read("name", name);
    reader.Read("folder", folder);
    reader.ReadEnum("logic", logic, {"Default"});
    reader.Read("weight", weight);
}

void GameVariantSetting::Read(platform::FieldReader& reader) {
    reader.Read("variantVersion", variantVersion);
    reader.Read("defaultVariantWeight", defaultVariantWeight);
    if (reader.Has("variantConfigs")) {
        // Built aside and moved in whole, which makes pointers handed out by CheckIsUseVariant
        // invalid.
        std::vector<VariantConfig> read;
        reader.ReadArray("variantConfigs", [&read](platform::FieldReader& r, size_t) {
            read.emplace_back();
            read.back().Read(r);
        });
        variantConfigs = std::move(read);
    }
}

// On true, variantConfig points into this setting's own list; on false it is null. Without any
// variants the record is left untouched.
bool GameVariantSetting::CheckIsUseVariant(PersistenceData& data, platform::RandomGenerator& random,
                                           const VariantConfig*& variantConfig) const {
    variantConfig = nullptr;
    if (variantConfigs.empty()) return false;
    if (data.variantVersion == variantVersion) {
        if (data.variantName == "Default") return false;
        for (const VariantConfig& config : variantConfigs) {
            if (config.name == data.variantName) {
                variantConfig = &config;
                return true;
            }
        }
        // The stored variant is gone from this version: draw again.
    } else {
        data.variantVersion = variantVersion;
    }

    // Summed in 64 bits so that large weights cannot wrap.
    int64_t total = defaultVariantWeight;
    for (const VariantConfig& config : variantConfigs) total += config.weight;
    int64_t r =
        total >= INT32_MAX ? random.Range(0, INT32_MAX) : random.Range(0, static_cast<int>(total) + 1);
    if (r <= defaultVariantWeight) {
        data.variantName = "Default";
        return false;
    }
    // The weights are laid end to end and r falls into one of them. With default 50 and variants
    // of 30 and 20, r = 70 leaves 20, then -10, and picks the first; r = 90 leaves 40, 10, then
    // -10, and picks the second.
    r -= defaultVariantWeight;
    for (const VariantConfig& config : variantConfigs) {
        r -= config.weight;
        if (r <= 0) {
            data.variantName = config.name;
            variantConfig = &config;
            return true;
        }
    }
    data.variantName = "Default";
    return false;
}

}  // namespace hitch

namespace hitch {

// Draws for the current player. The choice is written to the live record but not saved here, so it
// reaches the disk with the next save.
bool GameVariantSetting::CheckIsUseVariant(const VariantConfig*& variantConfig) const {
    GameDataSystem* data = GameDataSystem::Current();
    if (!data) throw GameLogicException("GameVariantSetting 需要 GameDataSystem");
    return CheckIsUseVariant(data->Data(), platform::Random::Shared(), variantConfig);
}

}  // namespace hitch
