#include "platform/sdk/AnalyticsLogFile.h"

#include <utf8proc.h>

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
        if (n <= 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

}  // namespace

void AnalyticsLogFile::Write(const std::string& line) {
    try {
        fs_->AppendLine(Path(), line);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Analytics line not written: ") + e.what());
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
        for (size_t j = 0; j < i && !seen; ++j) seen = parameters[j].first == key;
        if (seen) continue;
        size_t last = i;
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
