#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/sdk/AnalyticsParameters.h"
#include "platform/storage/FileSystem.h"

namespace hitch::platform {

/// Appends JSON lines to a file of the data folder (the analytics stand-ins' record). A line
/// that cannot be written is logged as an error and dropped: analytics never stop the game.
class AnalyticsLogFile {
public:
    /// `fileName` within the data folder, unless `path` gives a full path.
    explicit AnalyticsLogFile(std::string fileName, FileSystem* fs = nullptr);
    void SetPath(std::string path) { path_ = std::move(path); }
    /// The full path (the data folder is asked on first use).
    const std::string& Path();
    void Append(const nlohmann::ordered_json& line);
    /// {"sdk": sdk, "call": call} — the line every stand-in call starts from.
    static nlohmann::ordered_json CallLine(const char* sdk, const char* call);
    /// Appends {"sdk", "call": "event", "event", "parameters": {...}} keeping the parameters' order
    /// (a repeated key keeps its first place and its last value). The same text as Append of
    /// that object, but written into a reused buffer: events come while the game is played.
    void AppendEvent(const char* sdk, const std::string& eventName, const AnalyticsParameters& parameters);

private:
    void Write(const std::string& line);
    /// A JSON string, escaped as nlohmann's compact dump does it.
    void AppendQuoted(std::string_view text);

    std::string line_;  ///< AppendEvent's buffer, kept for its capacity
    std::string fileName_;
    std::string path_;
    FileSystem* fs_;
};

}  // namespace hitch::platform
