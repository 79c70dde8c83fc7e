#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/Asset.h"
#include "services/SoundProperty.h"

namespace hitch {

/// The game's sounds by id, read from a settings file ("Setting/SoundResourceSet.asset").
/// The id map is built when the set is read; an entry that lost its reference (null in the
/// file) cuts the map short there, as does a repeated id.
class SoundResourceSet final : public platform::SettingsAsset {
public:
    /// In file order; null marks an entry that lost its reference.
    std::vector<std::shared_ptr<SoundProperty>> soundProperties;
    std::unordered_map<int, std::shared_ptr<SoundProperty>> soundPropertyMap;

    /// The property with this id, or null.
    SoundProperty* GetAudio(int id) const;
    /// Rebuilds the id map from the list (Read does this); `file` names the set in errors.
    void BuildPropertyMap(const std::string& file = {});

    void Read(platform::FieldReader& reader) override;
};

}  // namespace hitch
