#pragma once
#include <string>
#include <unordered_map>

namespace hitch {

/// The form registry: form type → asset name, depth layer and whether the form covers the
/// whole screen. Every form class registers itself the first time its type is read.
class UIConfig {
public:
    struct UIAssetInfo {
        std::string assetName;  ///< relative; made a path by the UI-form asset path
        int uiDepth = 1;
        bool coverFullScreen = false;
    };

    /// Registering the same id twice is an error (std::invalid_argument).
    static void RegisterForm(int uniqueId, std::string formAssetName, int depth, bool coverFullScreen);
    /// True with the entry's values, or false with "ErrorForm" and 1.
    static bool GetUiAssetNameAndDepth(int formType, std::string& assetName, int& depth);
    static const std::unordered_map<int, UIAssetInfo>& UIAssetInfoDic();
};

}  // namespace hitch
