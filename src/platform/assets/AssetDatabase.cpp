/*
 * Turns asset paths into files, reads them as bytes or JSON and builds the asset object for a
 * requested type. A root folder, a table of loaders by type and a cache form one process-wide
 * state that the static methods share. A request goes from LoadShared to Load when the cache has
 * no live entry; Load picks a built-in type or a registered loader, then stamps the asset's path
 * and name. Settings loaders come back through LoadSettingsInto, which may hand the file to
 * another type's loader, so a type must be registered before a file can name it.
 */
#include "platform/assets/AssetDatabase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/assets/JsonParser.h"
#include "platform/core/Application.h"

namespace hitch::platform {

bool asset_detail::ReadAssetPath(FieldReader& reader, const char* field, std::optional<std::string>& path) {
    // An absent field leaves `path` untouched and returns false, which lets ReadAssetReference
    // keep the caller's default; an explicit null returns true and clears it.
    if (!reader.Has(field)) return false;
    const nlohmann::json& m = reader.Json()[field];
    if (m.is_null()) {
        path.reset();
        return true;
    }
    if (!m.is_string()) reader.Fail(field, "expected an asset path");
    path = m.get<std::string>();
    return true;
}

namespace {

struct LoaderEntry {
    std::string typeName;
    AssetDatabase::Loader loader;
};

struct State {
    std::string root;
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    // The type is part of the key, so one file asked for as Asset and as TextAsset gives two
    // separate objects.
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Object>> cache;
};

State& GetState() {
    // Built on first use, so a loader can be registered from another file's static initialiser.
    static State state;
    return state;
}

const LoaderEntry* FindLoaderByName(const std::string& typeName) {
    for (auto& [type, entry] : GetState().loaders) {
        if (entry.typeName == typeName) return &entry;
        // A file may give the short class name ("GameSetting" for "hitch::GameSetting").
        auto colon = entry.typeName.rfind("::");
        // Compares what follows the last "::": in "hitch::GameSetting" it is found at 5, so the
        // short name starts at 7.
        if (colon != std::string::npos && entry.typeName.compare(colon + 2, std::string::npos, typeName) == 0)
            return &entry;
    }
    return nullptr;
}

// Serves requests for plain Asset, where the caller gives no class, so "$type" is required here
// while LoadSettingsInto accepts a file without it. The chosen loader reads the file again by
// itself.
std::shared_ptr<Object> LoadSettingsByDeclaredType(const std::string& assetPath) {
    nlohmann::json doc = AssetDatabase::ReadJson(assetPath);
    if (!doc.is_object()) throw AssetError(assetPath, "", "a settings file must hold a JSON object");
    auto it = doc.find("$type");
    if (it == doc.end() || !it->is_string())
        throw AssetError(assetPath, "", "the settings file does not name its type in \"$type\"");
    const LoaderEntry* entry = FindLoaderByName(it->get<std::string>());
    if (!entry) throw AssetError(assetPath, "", "unknown settings type '" + it->get<std::string>() + "'");
    return entry->loader(assetPath);
}

std::string Demangle(const char* mangled) {
    int status = 0;
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the raw name when demangling fails. The buffer comes from malloc, hence free,
    // which accepts the null of a failed call.
    std::string result = status == 0 && name ? name : mangled;
    std::free(name);
    return result;
}

}  // namespace

void AssetDatabase::SetRoot(std::string folder) {
    GetState().root = std::move(folder);
}

const std::string& AssetDatabase::Root() {
    const std::string& root = GetState().root;
    if (!root.empty()) return root;
    return Application::AssetsPath();
}

std::string AssetDatabase::FilePath(std::string_view assetPath) {
    constexpr std::string_view prefix = "Assets/";
    if (assetPath.substr(0, prefix.size()) != prefix)
        throw AssetError(std::string(assetPath), "", "an asset path must start with \"Assets/\"");
    std::string_view rest = assetPath.substr(prefix.size());
    // Walk the parts so that no path reaches outside the assets folder.
    size_t start = 0;
    // The test is <= so that an empty last part is still looked at: for "Assets/a/" the rest is
    // "a/", and the second round starts at 2, the size, finds an empty part and throws. After a
    // normal last part, start is size + 1 and the loop ends.
    while (start <= rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string_view::npos) end = rest.size();
        std::string_view part = rest.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            throw AssetError(std::string(assetPath), "", "the asset path has an empty, '.' or '..' part");
        start = end + 1;
    }
    const std::string& root = Root();
    std::string file;
    file.reserve(root.size() + 1 + rest.size());
    file.append(root).append(1, '/').append(rest);
    return file;
}

bool AssetDatabase::Exists(std::string_view assetPath) {
    std::string file;
    try {
        file = FilePath(assetPath);
    } catch (const AssetError&) {
        // A malformed path counts as a missing file here, while the read methods throw for it.
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    return in.good();
}

std::vector<uint8_t> AssetDatabase::ReadBytes(std::string_view assetPath) {
    std::string file = FilePath(assetPath);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw AssetError(std::string(assetPath), "",
                         "the file does not exist or cannot be read (" + file + ")");
    // Room for the whole file at once, where the stream can tell its length.
    std::vector<uint8_t> bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size > 0) bytes.reserve(static_cast<size_t>(size));
    // A failed seek or tell leaves the stream in a failed state, in which the seek back would do
    // nothing. The length serves as a reserve hint, so a size of -1 merely skips the reservation.
    in.clear();
    in.seekg(0, std::ios::beg);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) throw AssetError(std::string(assetPath), "", "reading the file failed");
    return bytes;
}

nlohmann::json AssetDatabase::ReadJson(std::string_view assetPath) {
    std::vector<uint8_t> bytes = ReadBytes(assetPath);
    try {
        return JsonParser::Parse(bytes);
    } catch (const nlohmann::json::parse_error& e) {
        throw AssetError(std::string(assetPath), "", std::string("malformed JSON: ") + e.what());
    } catch (const nlohmann::json::out_of_range& e) {
        // A number no double holds (1e400).
        throw AssetError(std::string(assetPath), "", std::string("a number is out of range: ") + e.what());
    }
}

std::string AssetDatabase::Extension(std::string_view path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/c" has its dot at 1 and its slash at
    // 3, so it has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return std::string(path.substr(dot));
}

std::string AssetDatabase::FileNameWithoutExtension(std::string_view path) {
    size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    // A leading dot is part of the name, so ".asset" stays whole; otherwise just the last
    // extension goes, and "a.b.c" becomes "a.b".
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

void AssetDatabase::RegisterLoader(std::type_index type, std::string typeName, Loader loader) {
    // Registering a type again replaces its loader; assets already cached stay as they are.
    GetState().loaders[type] = LoaderEntry{std::move(typeName), std::move(loader)};
}

bool AssetDatabase::IsRegistered(std::type_index type) {
    return GetState().loaders.count(type) != 0;
}

std::shared_ptr<Object> AssetDatabase::Load(const std::string& assetPath, std::type_index type) {
    std::shared_ptr<Object> asset;
    // TextAsset and PrefabAsset are tested before the table, so a loader registered for either is
    // not consulted. Asset is tested after it, so a loader registered for Asset itself takes the
    // place of the choice by extension.
    if (type == typeid(TextAsset)) {
        asset = std::make_shared<TextAsset>(ReadBytes(assetPath));
    } else if (type == typeid(PrefabAsset)) {
        asset = std::make_shared<PrefabAsset>(ReadJson(assetPath));
    } else if (auto it = GetState().loaders.find(type); it != GetState().loaders.end()) {
        asset = it->second.loader(assetPath);
    } else if (type == typeid(Asset)) {
        std::string ext = Extension(assetPath);
        if (ext == ".prefab")
            asset = std::make_shared<PrefabAsset>(ReadJson(assetPath));
        else if (ext == ".asset")
            asset = LoadSettingsByDeclaredType(assetPath);
        else
            asset = std::make_shared<TextAsset>(ReadBytes(assetPath));
    } else {
        throw AssetError(assetPath, "",
                         "no loader is registered for assets of type " + Demangle(type.name()));
    }
    if (!asset) throw AssetError(assetPath, "", "the loader produced no asset");
    // Loaders may return engine objects that are not Assets; these get a name but have no path to
    // store.
    if (auto* a = dynamic_cast<Asset*>(asset.get())) a->SetAssetPath(assetPath);
    asset->SetName(FileNameWithoutExtension(assetPath));
    return asset;
}

std::shared_ptr<Object> AssetDatabase::LoadShared(const std::string& assetPath, std::type_index type) {
    auto key = std::make_pair(assetPath, type);
    auto& cache = GetState().cache;
    // A destroyed object may still sit in the cache; it counts as a miss, and the fresh asset
    // replaces it under the same key.
    if (auto it = cache.find(key); it != cache.end() && !it->second->IsDestroyed()) return it->second;
    std::shared_ptr<Object> asset = Load(assetPath, type);
    // Stored after Load has returned, so a load that throws adds no entry and the next request
    // tries again.
    cache[key] = asset;
    return asset;
}

void AssetDatabase::Evict(const std::string& assetPath) {
    auto& cache = GetState().cache;
    for (auto it = cache.begin(); it != cache.end();) {
        // Erasing drops the cache's share alone: holders of the asset keep it alive, and the next
        // LoadShared makes a new object beside it.
        if (it->first.first == assetPath)
            it = cache.erase(it);
        else
            ++it;
    }
}

void AssetDatabase::ClearCache() {
    GetState().cache.clear();
}

std::shared_ptr<Object> AssetDatabase::LoadSettingsInto(const std::string& assetPath,
                                                        std::shared_ptr<SettingsAsset> record) {
    nlohmann::json doc = ReadJson(assetPath);
    if (!doc.is_object()) throw AssetError(assetPath, "", "a settings file must hold a JSON object");
    if (auto it = doc.find("$type"); it != doc.end()) {
        if (!it->is_string()) throw AssetError(assetPath, "", "\"$type\" must be a type name");
        const std::string declared = it->get<std::string>();
        const LoaderEntry* entry = FindLoaderByName(declared);
        // A file of another registered type loads as that type; the caller then sees an
        // asset that is not the class it asked for.
        if (entry) {
            const SettingsAsset& recorded = *record;  // typeid of a plain reference: no call inside
            // The other loader reads the file again into its own record, and `record` is dropped
            // unread. When the names agree, or the file has no "$type", reading goes on below into
            // `record`.
            if (entry->typeName != DemangledName(typeid(recorded))) return entry->loader(assetPath);
        }
        if (!entry) throw AssetError(assetPath, "", "unknown settings type '" + declared + "'");
    }
    FieldReader reader(doc, assetPath, FileNameWithoutExtension(assetPath));
    record->Read(reader);
    return record;
}

}  // namespace hitch::platform
