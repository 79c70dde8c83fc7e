/*
 * Maps form ids to their asset name, depth and full-screen flag in one process-wide table, filled
 * by RegisterForm and read by the lookups. The table has no lock.
 */
#include "ui/UIConfig.h"

#include <stdexcept>

namespace hitch {

namespace {
// Built on the first call, so a form may register during static initialisation without depending
// on the order of source files.
std::unordered_map<int, UIConfig::UIAssetInfo>& Dic() {
    static std::unordered_map<int, UIConfig::UIAssetInfo> dic;
    return dic;
}
}  // namespace

void UIConfig::RegisterForm(int uniqueId, std::string formAssetName, int depth, bool coverFullScreen) {
    // emplace never overwrites, so the first entry survives a duplicate id and the throw.
    if (!Dic().emplace(uniqueId, UIAssetInfo{std::move(formAssetName), depth, coverFullScreen}).second)
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    std::to_string(uniqueId));
}

bool UIConfig::GetUiAssetNameAndDepth(int formType, std::string& assetName, int& depth) {
    auto it = Dic().find(formType);
    if (it == Dic().end()) {
        // Both outputs are set on failure too, so the caller never reads stale values.
        assetName = "ErrorForm";
        depth = 1;
        return false;
    }
    assetName = it->second.assetName;
    depth = it->second.uiDepth;
    return true;
}

const std::unordered_map<int, UIConfig::UIAssetInfo>& UIConfig::UIAssetInfoDic() {
    return Dic();
}

}  // namespace hitch
