#pragma once
#include <string>

namespace hitch::platform {

/// The game's page in the phone's app store.
class StoreLink {
public:
    /// "market://details?id=" + the package identifier.
    static std::string StorePageUrl();
    /// Opens the store page through the OS on Android; inside the editor and elsewhere nothing
    /// happens. Returns
    /// whether the page was asked to open.
    static bool OpenStorePage();
};

}  // namespace hitch::platform
