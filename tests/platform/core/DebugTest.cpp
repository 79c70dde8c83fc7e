#include "platform/core/Debug.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CoreTestSupport.h"

namespace debug_test {

using namespace hitch::platform;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// An error logged every frame must not fill the disk: the file moves aside at its size limit,
// and only the newest older copy stays.
TEST(DebugTest, TheErrorLogMovesAsideAtItsLimitKeepingOneOlderCopy) {
    const std::string dir = test::UniqueTempDir("hitch-error-log");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string log = dir + "/error.log";
    // Left full by an earlier run: the first new line moves it aside.
    std::ofstream(log, std::ios::binary) << std::string(Debug::MaxErrorLogBytes - 10, 'x') << '\n';
    Debug::SetQuiet(true);
    Debug::SetErrorLogFile(log);
    Debug::LogError("line 0");
    EXPECT_EQ(ReadAll(log + ".1").size(), Debug::MaxErrorLogBytes - 9);
    EXPECT_NE(ReadAll(log).find(" line 0\n"), std::string::npos);

    // Lines until the file moves aside again.
    const std::string filler(200, 'e');
    int lines = 1;
    for (std::uintmax_t size = 0; std::filesystem::file_size(log) >= size && lines < 10000;) {
        size = std::filesystem::file_size(log);
        Debug::LogError("line " + std::to_string(lines++) + " " + filler);
    }
    Debug::SetErrorLogFile({});
    Debug::SetQuiet(false);

    EXPECT_LE(std::filesystem::file_size(log), Debug::MaxErrorLogBytes);
    EXPECT_LE(std::filesystem::file_size(log + ".1"), Debug::MaxErrorLogBytes);
    EXPECT_FALSE(std::filesystem::exists(log + ".2"));
    const std::string older = ReadAll(log + ".1"), newest = ReadAll(log);
    EXPECT_EQ(older.find("xxxx"), std::string::npos) << "the oldest copy is replaced";
    EXPECT_NE(older.find(" line 0\n"), std::string::npos);
    EXPECT_NE(older.find(" line " + std::to_string(lines - 2) + " "), std::string::npos);
    EXPECT_NE(newest.find(" line " + std::to_string(lines - 1) + " "), std::string::npos);
}

}  // namespace debug_test
