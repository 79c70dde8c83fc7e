/*
 * Writes analytics calls as one JSON object per line to a size-bounded log. Append serialises a
 * ready JSON value, while AppendEvent builds the same kind of text by hand in line_; both end in
 * Write, which rotates, checks free disk space and appends. Write keeps size_ as a running count
 * so the file system is asked for the size only when it is unknown. Exceptions thrown inside
 * Write's try block become a dropped line and a single report, with failing_ remembering that it
 * was made.
 */
#include "platform/sdk/AnalyticsLogFile.h"

#include <utf8proc.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"

namespace hitch::platform {

AnalyticsLogFile::AnalyticsLogFile(std::string fileName, FileSystem* fs)
    : fileName_(std::move(fileName)), fs_(fs ? fs : &FileSystem::Default()) {}

const std::string& AnalyticsLogFile::Path() {
    if (path_.empty()) path_ = Application::PersistentDataPath() + "/" + fileName_;
    return path_;
}

namespace {

// Invalid UTF-8 in a parameter is replaced, never thrown: a report must not crash the game.
std::string Dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    auto left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        if (*p < 0x80) {
            ++p;
            --left;
            continue;
        }
        utf8proc_int32_t codepoint = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(p, left, &codepoint);
        // utf8proc returns a negative code for a malformed or truncated sequence.
        if (n <= 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

}  // namespace

void AnalyticsLogFile::ReportFailure(const std::string& why) {
    if (failing_) return;  // said once; the next success says it works again
    failing_ = true;
    Debug::LogError("Analytics log " + path_ + " cannot be written (" + why +
                    "); its lines are dropped until writing works again");
}

void AnalyticsLogFile::Rotate() {
    const std::string& path = Path();
    fs_->Remove(path + "." + std::to_string(OldFiles));
    // Goes from the highest number down so that no rename lands on a file still to be moved: .3 is
    // removed, .2 becomes .3, .1 becomes .2, then the current file becomes .1.
    for (int i = OldFiles - 1; i >= 1; --i) {
        const std::string from = path + "." + std::to_string(i);
        if (fs_->Exists(from)) fs_->Rename(from, path + "." + std::to_string(i + 1));
    }
    fs_->Rename(path, path + ".1");
    size_ = 0;
}

void AnalyticsLogFile::Write(const std::string& line) {
    const std::string& path = Path();
    try {
        if (size_ < 0) size_ = static_cast<int64_t>(fs_->FileSize(path));
        // The extra byte is the line end.
        const auto bytes = static_cast<int64_t>(line.size() + 1);
        // An empty file is never rotated, so a line longer than MaxBytes is still written, alone.
        // At 262000 bytes, a line of 144 with its end just fits 262144 and one of 145 rotates.
        if (size_ > 0 && size_ + bytes > static_cast<int64_t>(MaxBytes)) Rotate();
        if (folder_.empty()) {
            folder_ = std::filesystem::path(path).parent_path().string();
            // A bare file name has no parent path, so the working directory is asked instead.
            if (folder_.empty()) folder_ = ".";
        }
        if (fs_->FreeSpace(folder_) < ReservedBytes + static_cast<uint64_t>(bytes)) {
            ReportFailure("the disk is nearly full; the space left is kept for the save file");
            return;
        }
        fs_->AppendLine(path, line);
        size_ += bytes;
    } catch (const std::exception& e) {
        size_ = -1;  // a partial line may have been written: ask again next time
        ReportFailure(e.what());
        return;
    }
    // Reached only after a successful append, since both failure paths return earlier.
    if (failing_) {
        failing_ = false;
        Debug::Log("Analytics log " + path + " is written again");
    }
}

void AnalyticsLogFile::Append(const nlohmann::ordered_json& line) {
    Write(Dump(line));
}

void AnalyticsLogFile::AppendQuoted(std::string_view text) {
    // Broken text is rare: nlohmann's replacement of the bad bytes decides how it reads.
    if (!IsValidUtf8(text)) {
        line_ += Dump(nlohmann::ordered_json(std::string(text)));
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    line_ += '"';
    for (const char ch : text) {
        // Unsigned, because bytes of multi-byte characters would be negative in a signed char and
        // pass the c < 0x20 test below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                line_ += "\\\"";
                break;
            case '\\':
                line_ += "\\\\";
                break;
            case '\b':
                line_ += "\\b";
                break;
            case '\f':
                line_ += "\\f";
                break;
            case '\n':
                line_ += "\\n";
                break;
            case '\r':
                line_ += "\\r";
                break;
            case '\t':
                line_ += "\\t";
                break;
            default:
                if (c < 0x20) {
                    const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                    line_.append(escaped, sizeof escaped);
                } else {
                    line_ += ch;
                }
        }
    }
    line_ += '"';
}

nlohmann::ordered_json AnalyticsLogFile::CallLine(const char* sdk, const char* call) {
    nlohmann::ordered_json line;
    line["sdk"] = sdk;
    line["call"] = call;
    return line;
}

void AnalyticsLogFile::AppendEvent(const char* sdk, const std::string& eventName,
                                   const AnalyticsParameters& parameters) {
    line_.clear();
    line_ += "{\"sdk\":";
    AppendQuoted(sdk);
    line_ += ",\"call\":\"event\",\"event\":";
    AppendQuoted(eventName);
    line_ += ",\"parameters\":{";
    const size_t n = parameters.size();
    bool first = true;
    for (size_t i = 0; i < n; ++i) {
        const std::string& key = parameters[i].first;
        bool seen = false;
        // Skips a key already written at an earlier index. Comparing pairs is quadratic but needs
        // no set, so nothing is allocated for it.
        for (size_t j = 0; j < i && !seen; ++j) seen = parameters[j].first == key;
        if (seen) continue;
        size_t last = i;
        // Finds the value that wins: a=1, b=2, a=3 is written as {"a":"3","b":"2"}.
        for (size_t j = i + 1; j < n; ++j)
            if (parameters[j].first == key) last = j;
        if (!first) line_ += ',';
        first = false;
        AppendQuoted(key);
        line_ += ':';
        AppendQuoted(parameters[last].second);
    }
    line_ += "}}";
    Write(line_);
}

}  // namespace hitch::platform
