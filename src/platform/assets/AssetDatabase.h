#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/FieldReader.h"
#include "platform/core/TypeName.h"

namespace hitch::platform {

/// Answers asset paths from the assets folder: "Assets/Game/X" is the file "<root>/Game/X".
/// Loads assets by type: raw data (`TextAsset`), object templates (`PrefabAsset`), the
/// settings records registered with RegisterSettings, and any engine object type a module
/// registers a loader for (materials, sprites). Assets are engine objects held by shared pointers. Loading
/// errors are AssetErrors that name the file and the cause; nothing here crashes on bad content.
class AssetDatabase {
public:
    using Loader = std::function<std::shared_ptr<Object>(const std::string& assetPath)>;

    /// Folder that answers "Assets/..."; empty restores the application's assets folder.
    static void SetRoot(std::string folder);
    static const std::string& Root();

    /// File for an asset path. Throws AssetError for a path that does not start with
    /// "Assets/" or that climbs out of the folder ("..").
    static std::string FilePath(std::string_view assetPath);
    static bool Exists(std::string_view assetPath);
    static std::vector<uint8_t> ReadBytes(std::string_view assetPath);
    /// Parses a JSON file; syntax errors name the file and the byte offset.
    static nlohmann::json ReadJson(std::string_view assetPath);

    /// ".asset" for "Setting/GameSetting.asset"; empty when there is none.
    static std::string Extension(std::string_view path);
    /// "Level_1" for "Assets/Game/Scene/Level_1.scene".
    static std::string FileNameWithoutExtension(std::string_view path);

    /// Registers a loader for assets of `type` (renderer materials, sprites, ...).
    static void RegisterLoader(std::type_index type, std::string typeName, Loader loader);
    /// Registers a settings record type, read from `.asset` JSON. A file may name its type in
    /// a "$type" member; a file of another registered type loads as that type.
    template <class T>
    static void RegisterSettings() {
        RegisterLoader(typeid(T), TypeName<T>(),
                       [](const std::string& path) { return LoadSettingsInto(path, std::make_shared<T>()); });
    }
    static bool IsRegistered(std::type_index type);

    /// Loads a fresh asset of the wanted type (not cached). `Asset` itself picks by the
    /// extension: ".prefab" templates, ".asset" settings named by "$type", anything else raw.
    /// Throws AssetError.
    static std::shared_ptr<Object> Load(const std::string& assetPath, std::type_index type);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& assetPath) {
        EnsureRegistered<T>();
        return std::dynamic_pointer_cast<T>(Load(assetPath, typeid(T)));
    }
    /// Settings classes register themselves on first use.
    template <class T>
    static void EnsureRegistered() {
        if constexpr (std::is_base_of_v<SettingsAsset, T> && !std::is_abstract_v<T>)
            if (!IsRegistered(typeid(T))) RegisterSettings<T>();
    }

    /// Loads through the shared cache: one object per path and type for the whole run (the
    /// settings referenced by several templates are one object). Throws AssetError.
    static std::shared_ptr<Object> LoadShared(const std::string& assetPath, std::type_index type);
    template <class T>
    static std::shared_ptr<T> LoadShared(const std::string& assetPath) {
        EnsureRegistered<T>();
        return std::dynamic_pointer_cast<T>(LoadShared(assetPath, typeid(T)));
    }
    /// Drops the cached entries of a path (all types).
    static void Evict(const std::string& assetPath);
    static void ClearCache();

    /// Reads a settings file into `record` (used by RegisterSettings).
    static std::shared_ptr<Object> LoadSettingsInto(const std::string& assetPath,
                                                    std::shared_ptr<SettingsAsset> record);
};

/// Reads a field that names another asset by its path ("Assets/Game/Setting/TruckSetting.asset")
/// and loads it through the shared cache. A null JSON value gives null; a file that cannot
/// be loaded or is of another type fails with the file, the object path and the field.
namespace asset_detail {
/// Whether the field is present; `path` is the path it names, none for null. Anything but a
/// string or null fails.
bool ReadAssetPath(FieldReader& reader, const char* field, std::optional<std::string>& path);
}  // namespace asset_detail

template <class T>
bool ReadAssetReference(FieldReader& reader, const char* field, std::shared_ptr<T>& out) {
    std::optional<std::string> path;
    if (!asset_detail::ReadAssetPath(reader, field, path)) return false;
    if (!path) {
        out.reset();
        return true;
    }
    std::shared_ptr<Object> asset;
    try {
        AssetDatabase::EnsureRegistered<T>();
        asset = AssetDatabase::LoadShared(*path, typeid(T));
    } catch (const std::exception& e) {
        reader.Fail(field, std::string("cannot load the asset: ") + e.what());
    }
    out = std::dynamic_pointer_cast<T>(asset);
    if (!out) reader.Fail(field, "the asset is not a " + TypeName<T>());
    return true;
}

}  // namespace hitch::platform
