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

}  // namespace hitch::platform
