#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/sdk/AnalyticsParameters.h"
#include "platform/storage/FileSystem.h"

namespace hitch::platform {

/// Appends JSON lines to a file of the data folder (the analytics stand-ins' record). A line
/// that cannot be written is dropped: analytics never stop the game. The log is bounded: at
/// `MaxBytes` it moves to "<path>.1" (older ones to ".2" … ".<OldFiles>", the oldest is
/// removed), and it writes nothing while the disk has less than `ReservedBytes` free, which
/// stay for the save file. A failure is reported once, and again only after writing worked.
class AnalyticsLogFile {
public:
    static constexpr uint64_t MaxBytes = 256 * 1024;            ///< bytes of one file
    static constexpr int OldFiles = 3;                          ///< rotated files kept
    static constexpr uint64_t ReservedBytes = 4 * 1024 * 1024;  ///< free disk the log never uses

    /// `fileName` within the data folder, unless `path` gives a full path.
    explicit AnalyticsLogFile(std::string fileName, FileSystem* fs = nullptr);
    void SetPath(std::string path) {
        path_ = std::move(path);
        folder_.clear();
        size_ = -1;
    }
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
    void Rotate();
    void ReportFailure(const std::string& why);
    /// A JSON string, escaped as nlohmann's compact dump does it.
    void AppendQuoted(std::string_view text);

    std::string line_;  ///< AppendEvent's buffer, kept for its capacity
    std::string fileName_;
    std::string path_;
    FileSystem* fs_;
    std::string folder_;    ///< the folder of path_, asked for its free space
    int64_t size_ = -1;     ///< bytes in the current file; -1 until asked
    bool failing_ = false;  ///< the last line was not written (and that was said)
};

}  // namespace hitch::platform
