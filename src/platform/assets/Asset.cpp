/*
 * Defines PrefabAsset's constructor and destructor where nlohmann::json is complete, as creating
 * and deleting the owned document requires.
 */
#include "platform/assets/Asset.h"

#include <nlohmann/json.hpp>

namespace hitch::platform {

PrefabAsset::PrefabAsset(nlohmann::json document)
    : document_(std::make_unique<const nlohmann::json>(std::move(document))) {}

PrefabAsset::~PrefabAsset() = default;

}  // namespace hitch::platform
