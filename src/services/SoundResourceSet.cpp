/*
 * Turns a settings file into a list of sounds and an id map over the same shared objects. Read
 * fills the list in file order and then calls BuildPropertyMap, and GetAudio looks only in that
 * map. Code that changes the list afterwards has to rebuild the map.
 */
#include "services/SoundResourceSet.h"

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/FieldReader.h"

namespace hitch {

// The pointer is borrowed: the set keeps shared ownership.
SoundProperty* SoundResourceSet::GetAudio(int id) const {
    auto it = soundPropertyMap.find(id);
    return it == soundPropertyMap.end() ? nullptr : it->second.get();
}

void SoundResourceSet::BuildPropertyMap(const std::string& file) {
    soundPropertyMap.clear();
    for (auto& property : soundProperties) {
        if (!property) {
            platform::Debug::LogError("有音效配置丢失了引用");
            return;
        }
        // emplace keeps the entry already there, so the first of two equal ids wins. Ids 1, 2, 2,
        // 3 leave 1 and 2 in the map.
        if (!soundPropertyMap.emplace(property->index, property).second) {
            const std::string where = !file.empty()          ? file
                                      : !AssetPath().empty() ? AssetPath()
                                                             : std::string("a sound resource set");
            platform::Debug::LogError("The sound id " + std::to_string(property->index) +
                                      " appears twice in " + where +
                                      "; it and the entries after it are left out");
            return;
        }
    }
}

void SoundResourceSet::Read(platform::FieldReader& reader) {
    if (reader.Has("soundProperties")) {
        const nlohmann::json& list = reader.Json()["soundProperties"];
        if (!list.is_array()) reader.Fail("soundProperties", "expected an array");
        soundProperties.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].is_null()) {
                // The null is kept so that BuildPropertyMap meets it and stops at that position.
                soundProperties.push_back(nullptr);
                continue;
            }
            if (!list[i].is_object())
                reader.Fail("soundProperties",
                            "element " + std::to_string(i) + ": expected an object or null");
            platform::FieldReader entry(list[i], reader.File(),
                                        reader.Path() + ".soundProperties[" + std::to_string(i) + "]");
            auto property = std::make_shared<SoundProperty>();
            property->Read(entry);
            soundProperties.push_back(std::move(property));
        }
    }
    // Runs even when the file has no list, so the map matches whatever soundProperties holds.
    BuildPropertyMap(reader.File());
}

}  // namespace hitch
