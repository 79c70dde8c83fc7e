#include "platform/sdk/AnalyticsLogFile.h"

#include "platform/core/Application.h"
#include "platform/core/Debug.h"

namespace hitch::platform {

AnalyticsLogFile::AnalyticsLogFile(std::string fileName, FileSystem* fs)
    : fileName_(std::move(fileName)), fs_(fs ? fs : &FileSystem::Default()) {}

const std::string& AnalyticsLogFile::Path() {
    if (path_.empty()) path_ = Application::PersistentDataPath() + "/" + fileName_;
    return path_;
}

void AnalyticsLogFile::Append(const nlohmann::ordered_json& line) {
    try {
        // Invalid UTF-8 in a parameter is replaced, never thrown: a report must not crash the game.
        fs_->AppendLine(Path(), line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Analytics line not written: ") + e.what());
    }
}

nlohmann::ordered_json AnalyticsLogFile::CallLine(const char* sdk, const char* call) {
    nlohmann::ordered_json line;
    line["sdk"] = sdk;
    line["call"] = call;
    return line;
}

void AnalyticsLogFile::AppendEvent(const char* sdk, const std::string& eventName,
                                   const AnalyticsParameters& parameters) {
    nlohmann::ordered_json line = CallLine(sdk, "event");
    line["event"] = eventName;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) values[key] = value;
    line["parameters"] = std::move(values);
    Append(line);
}

}  // namespace hitch::platform
