#pragma once
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/assets/Asset.h"

namespace hitch {

/// The asset paths one variant replaces, relative to the game folder with sub-folder and
/// extension ("Entity/Car/Truck_01.prefab"). Loaded from
/// "Assets/Game/Variants/<folder>/VariantAssetData.asset".
class VariantAssetData final : public platform::SettingsAsset {
public:
    std::string rootFolderName;  ///< stored in the asset, not read at run time
    std::vector<std::string> variantAssetPaths;
    /// Built by Init; none while the list is empty.
    std::optional<std::unordered_set<std::string>> variantAssetPathSet;

    /// Builds the set from the list (duplicates collapse) and drops the list.
    void Init();
    /// Exact, case-sensitive membership; false for an empty path or when there is no set.
    bool ContainAsset(const std::string& relativePath) const;

    void Read(platform::FieldReader& reader) override;
};

}  // namespace hitch
