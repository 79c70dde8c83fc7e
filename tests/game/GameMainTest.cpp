#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../platform/core/CoreTestSupport.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the real game binary with the given arguments, capturing stdout and stderr.
RunResult RunGame(const std::string& args, const std::string& env = "") {
    const std::string dataDir = hitch::platform::test::UniqueTempDir("hitch-main-test");
    std::filesystem::create_directories(dataDir);
    const std::string cmd = env + " " + HITCH_BINARY_PATH + " --data-dir " + dataDir + " " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace

TEST(GameMainTest, HeadlessRunEndsAfterTheFrameLimit) {
    RunResult r = RunGame("--headless --frames 120 --seed 3");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(GameMainTest, BadOptionsPrintUsageAndFail) {
    RunResult r = RunGame("--frames many");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--frames expects a number"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("usage: hitch"), std::string::npos);
    r = RunGame("--headless --input /nonexistent/drive.txt");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("/nonexistent/drive.txt: cannot open the input file"), std::string::npos) << r.output;
}

TEST(GameMainTest, WindowedRunWithoutADisplayExplainsAndSuggestsHeadless) {
    // The dummy driver has no GL: the window cannot open, and the game says what to do.
    RunResult r = RunGame("--frames 5", "SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST(GameMainTest, WindowedRunOffScreenRecordsItsFrames) {
    const std::string record = hitch::platform::test::UniqueTempDir("hitch-record") + ".txt";
    std::filesystem::remove(record);
    RunResult r = RunGame("--frames 10 --record " + record, "SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(std::filesystem::exists(record));
    RunResult replay = RunGame("--headless --input " + record);
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
}
