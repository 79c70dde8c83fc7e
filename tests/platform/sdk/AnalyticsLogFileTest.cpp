#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/sdk/AnalyticsLogFile.h"

namespace analytics_log_file_test {

using namespace hitch::platform;
using nlohmann::ordered_json;

namespace {

std::string LastLine(const std::string& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
}

// What the line was when it was built as a JSON object and dumped.
std::string Expected(const std::string& event, const AnalyticsParameters& parameters) {
    ordered_json line = AnalyticsLogFile::CallLine("social", "event");
    line["event"] = event;
    ordered_json values = ordered_json::object();
    for (const auto& [key, value] : parameters) values[key] = value;
    line["parameters"] = std::move(values);
    return line.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace

TEST(AnalyticsLogFileTest, EventLinesReadAsTheirJsonDump) {
    const std::string file = ::testing::TempDir() + "hitch-analytics-log-file.jsonl";
    std::filesystem::remove(file);
    AnalyticsLogFile log("unused.jsonl");
    log.SetPath(file);
    struct Case {
        const char* name;
        std::string event;
        AnalyticsParameters parameters;
    };
    const Case cases[] = {
        {"no parameters", "zuf_pub_progress_res", {}},
        {"plain", "zuf_pri_progress_action", {{"action_times", "3"}, {"hold_time", "0.25"}}},
        {"escapes",
         "quote\"back\\slash",
         {{"tab\t", "new\nline\r\b\f"}, {"ctl", std::string("\x01\x1f", 2)}}},
        {"a nul byte", "e", {{"k", std::string("a\0b", 3)}}},
        {"unicode kept as is", "需要", {{"ключ", "é ✓ 😀"}, {"del", "\x7f"}}},
        {"broken UTF-8", "bad\xff", {{"k", "\xc3"}, {"overlong", "\xc0\x80"}, {"surrogate", "\xed\xa0\x80"}}},
        {"a repeated key keeps its place and the last value", "e", {{"a", "1"}, {"b", "2"}, {"a", "3"}}},
    };
    for (const Case& c : cases) {
        log.AppendEvent("social", c.event, c.parameters);
        EXPECT_EQ(LastLine(file), Expected(c.event, c.parameters)) << c.name;
    }
}

TEST(AnalyticsLogFileTest, ClearedParametersReuseTheirEntries) {
    AnalyticsParameters p{{"a", "1"}, {"b", "2"}};
    p.Clear();
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(p.begin(), p.end());
    p.Add("c", "3");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], (AnalyticsParameters::Entry{"c", "3"}));
}

namespace {

// The real files, with a disk whose free space and failures the test decides.
class ControlledDisk final : public FileSystem {
public:
    uint64_t freeSpace = UINT64_MAX;
    bool failAppends = false;

    bool Exists(const std::string& p) override { return real().Exists(p); }
    std::vector<uint8_t> ReadAll(const std::string& p) override { return real().ReadAll(p); }
    void WriteAndSync(const std::string& p, const std::vector<uint8_t>& b) override {
        real().WriteAndSync(p, b);
    }
    void Rename(const std::string& from, const std::string& to) override { real().Rename(from, to); }
    void Copy(const std::string& a, const std::string& b) override { real().Copy(a, b); }
    void Remove(const std::string& p) override { real().Remove(p); }
    void AppendLine(const std::string& p, const std::string& l) override {
        if (failAppends) throw FileError(p + ": appending failed: No space left on device");
        real().AppendLine(p, l);
    }
    void CreateDirectories(const std::string& p) override { real().CreateDirectories(p); }
    uint64_t FreeSpace(const std::string&) override { return freeSpace; }

private:
    static FileSystem& real() { return FileSystem::Default(); }
};

struct ErrorLines {
    std::vector<std::string> errors, infos;
    Debug::Listener previous;
    ErrorLines() {
        previous = Debug::SetListener([this](LogLevel level, std::string_view line) {
            (level == LogLevel::Error ? errors : infos).emplace_back(line);
        });
    }
    ~ErrorLines() { Debug::SetListener(previous); }
};

std::string LogDir() {
    const std::string dir = ::testing::TempDir() + "hitch-analytics-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(AnalyticsLogFileTest, TheLogRotatesAtItsLimitKeepingAFewOldFiles) {
    const std::string dir = LogDir();
    AnalyticsLogFile log("events.log");
    log.SetPath(dir + "/events.log");
    const AnalyticsParameters parameters = {{"level", "12"}, {"padding", std::string(400, 'x')}};
    const size_t lines = 5 * AnalyticsLogFile::MaxBytes / 450;
    for (size_t i = 0; i < lines; ++i) log.AppendEvent("social", "level_end", parameters);
    for (const char* name : {"events.log", "events.log.1", "events.log.2", "events.log.3"}) {
        ASSERT_TRUE(std::filesystem::exists(dir + "/" + name)) << name;
        EXPECT_LE(std::filesystem::file_size(dir + "/" + name), AnalyticsLogFile::MaxBytes) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/events.log.4"));
    EXPECT_EQ(LastLine(dir + "/events.log"), Expected("level_end", parameters));
    // A log that is already large when the game starts rotates too.
    AnalyticsLogFile again("events.log");
    again.SetPath(dir + "/events.log");
    for (size_t i = 0; i < lines / 4; ++i) again.AppendEvent("social", "level_end", parameters);
    EXPECT_LE(std::filesystem::file_size(dir + "/events.log"), AnalyticsLogFile::MaxBytes);
}

TEST(AnalyticsLogFileTest, AFailingLogSaysSoOnceAndLeavesTheSavesRoom) {
    const std::string dir = LogDir();
    ControlledDisk disk;
    AnalyticsLogFile log("events.log", &disk);
    log.SetPath(dir + "/events.log");
    ErrorLines lines;
    disk.failAppends = true;
    for (int i = 0; i < 800; ++i) log.Append(AnalyticsLogFile::CallLine("social", "init"));
    ASSERT_EQ(lines.errors.size(), 1u);
    EXPECT_NE(lines.errors[0].find(dir + "/events.log cannot be written"), std::string::npos)
        << lines.errors[0];

    disk.failAppends = false;
    log.Append(AnalyticsLogFile::CallLine("social", "init"));
    EXPECT_EQ(lines.infos.back(), "Analytics log " + dir + "/events.log is written again");

    // Nearly full: nothing is written, however much space a line would still find.
    const auto before = std::filesystem::file_size(dir + "/events.log");
    disk.freeSpace = AnalyticsLogFile::ReservedBytes;
    for (int i = 0; i < 800; ++i) log.Append(AnalyticsLogFile::CallLine("social", "init"));
    EXPECT_EQ(std::filesystem::file_size(dir + "/events.log"), before);
    ASSERT_EQ(lines.errors.size(), 2u);
    EXPECT_NE(lines.errors[1].find("nearly full"), std::string::npos) << lines.errors[1];
}

}  // namespace analytics_log_file_test
