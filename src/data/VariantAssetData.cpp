/*
 * Turns the path list read from a variant's asset into a hash set for lookups. Read has to come
 * first, then Init; until Init has seen a non-empty list, ContainAsset answers false.
 */
#include "data/VariantAssetData.h"

#include "platform/core/FieldReader.h"

namespace hitch {

void VariantAssetData::Init() {
    // A second Init finds the list already emptied and stops here, leaving the first set in place.
    if (variantAssetPaths.empty()) return;
    variantAssetPathSet.emplace(variantAssetPaths.begin(), variantAssetPaths.end());
    variantAssetPaths.clear();
    variantAssetPaths.shrink_to_fit();
}

bool VariantAssetData::ContainAsset(const std::string& relativePath) const {
    if (relativePath.empty() || !variantAssetPathSet) return false;
    return variantAssetPathSet->count(relativePath) != 0;
}

void VariantAssetData::Read(platform::FieldReader& reader) {
    reader.Read("rootFolderName", rootFolderName);
    reader.Read("variantAssetPaths", variantAssetPaths);
}

}  // namespace hitch
