#pragma once
#include <string>

namespace hitch::platform {

/// Opens links through the OS on the platforms where the game does (Android); elsewhere
/// the request is only logged.
class UrlOpener {
public:
    static void Open(const std::string& url);
};

}  // namespace hitch::platform
