/*
 * Sends log lines through one function that picks the route at the moment of the call, by whether
 * the framework is active. The public methods only choose the level and build the prefix.
 */
#include "platform/framework/Log.h"

#include <string>

#include "platform/framework/FrameworkServices.h"

namespace hitch::platform {

namespace {

Debug::Listener& FrameworkListener() {
    static Debug::Listener listener;
    return listener;
}

void Write(LogLevel level, std::string_view message) {
    if (!FrameworkServices::IsActive()) {
        if (level == LogLevel::Error)
            Debug::LogError(message);
        else
            Debug::Log(message);
        return;
    }
    // An empty listener is skipped. The listener gets the message without the tag, which is added
    // afterwards for the engine's log.
    if (auto& listener = FrameworkListener()) listener(level, message);
    std::string line(Log::FrameworkTag);
    line += message;
    if (level == LogLevel::Error)
        Debug::LogError(line);
    else
        Debug::Log(line);
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::LogAdvertisement(std::string_view info) {
    Write(LogLevel::Info, "ADVERTISEMENT: " + std::string(info));
}

void Log::LogEventReport(std::string_view eventName, std::string_view info) {
    Write(LogLevel::Info, "打点" + std::string(eventName) + ": " + std::string(info));
}

Debug::Listener Log::SetFrameworkListener(Debug::Listener listener) {
    // The old listener is moved out before the slot is overwritten, so the caller can put it back
    // later. Setting an empty one turns listening off.
    Debug::Listener previous = std::move(FrameworkListener());
    FrameworkListener() = std::move(listener);
    return previous;
}

}  // namespace hitch::platform
