/*
 * Forms asset paths in two steps: each getter adds the sub-folder and extension for its kind, then
 * Find hands the result to the installed finder or, without one, to DefaultPath.
 */
#include "runtime/AssetPathUtility.h"

namespace hitch {

namespace {
AssetPathUtility::VariantPathFinder& Finder() {
    // A single slot shared by all callers; setting a finder replaces the previous one.
    static AssetPathUtility::VariantPathFinder finder = nullptr;
    return finder;
}

std::string Find(const std::string& path) {
    if (AssetPathUtility::VariantPathFinder finder = Finder()) return finder(path);
    return AssetPathUtility::DefaultPath(path);
}
}  // namespace

void AssetPathUtility::SetVariantPathFinder(VariantPathFinder finder) {
    Finder() = finder;
}

std::string AssetPathUtility::DefaultPath(const std::string& pathFromGameFolder) {
    // Never asks the finder, so a finder can call this for its own fallback without recursion.
    return "Assets/Game/" + pathFromGameFolder;
}

std::string AssetPathUtility::GetSceneAssetPath(const std::string& p) {
    return Find("Scene/" + p + SceneExtension);
}
std::string AssetPathUtility::GetEntityAssetPath(const std::string& p) {
    return Find("Entity/" + p + PrefabExtension);
}
std::string AssetPathUtility::GetUIFormAssetPath(const std::string& p) {
    return Find("UI/Form/" + p + PrefabExtension);
}
std::string AssetPathUtility::GetSpritePath(const std::string& p) {
    return Find("UI/Sprites/" + p + ".png");
}
std::string AssetPathUtility::GetCommonAssetPath(const std::string& p) {
    // Nothing is added here, so the caller's path must carry its own folder and extension.
    return Find(p);
}

}  // namespace hitch
