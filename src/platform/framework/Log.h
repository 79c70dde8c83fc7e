#pragma once
#include <functional>
#include <string_view>

#include "platform/core/Debug.h"

namespace hitch::platform {

/// Informational and error lines. While the framework is active they go to the framework's
/// log (tagged "[Framework] " and passed to its listener, then on to the engine's log);
/// otherwise straight to the engine's log (Debug).
class Log {
public:
    static void Info(std::string_view message);
    static void Error(std::string_view message);
    /// "ADVERTISEMENT: " + info, at info level.
    static void LogAdvertisement(std::string_view info);
    /// "打点" + event name + ": " + info, at info level (analytics lines).
    static void LogEventReport(std::string_view eventName, std::string_view info);
    /// Receives every line written to the framework's log. Returns the previous listener.
    static Debug::Listener SetFrameworkListener(Debug::Listener listener);
    static constexpr std::string_view FrameworkTag = "[Framework] ";
};

}  // namespace hitch::platform
