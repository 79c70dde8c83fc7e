#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/sdk/AnalyticsLogFile.h"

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
