#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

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
    EXPECT_NE(r.output.find("/nonexistent/drive.txt: cannot open the input file"), std::string::npos)
        << r.output;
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

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace

TEST(GameMainTest, AWinCollectedJustBeforeAKillIsKept) {
    const std::string dataDir = hitch::platform::test::UniqueTempDir("hitch-kill-after-win");
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    const std::string analytics = dataDir + "/analytics_attribution.jsonl";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(HITCH_BINARY_PATH, HITCH_BINARY_PATH, "--headless", "--autopilot", "--quiet", "--editor",
              "--data-dir", dataDir.c_str(), "--frames", "30000", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Killed as soon as the next level has loaded, a second or two of play after the coins were
    // collected and long before the next automatic save.
    bool finished = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!finished && std::chrono::steady_clock::now() < deadline) {
        const std::string events = ReadAll(analytics);
        finished = events.find("zuf_pub_progress_finish") != std::string::npos &&
                   Count(events, "zuf_pub_progress_levelloading") >= 2;
        if (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(finished) << "the autopilot did not win level 1";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";

    const nlohmann::json record = nlohmann::json::parse(ReadAll(dataDir + "/save.dat"));
    EXPECT_EQ(record.value("level", 0), 2);
    EXPECT_EQ(record.value("virtualLevel", 0), 2);
    EXPECT_EQ(record.value("coin", 0), 60);
    EXPECT_EQ(record.value("gameLaunchTimes", 0), 1);

    // The next launch goes on from level 2 and is not a first launch.
    const std::string cmd = std::string(HITCH_BINARY_PATH) +
                            " --headless --quiet --editor --frames 300 --data-dir " + dataDir +
                            " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(Count(ReadAll(analytics), "\"zuf_pub_progress_res\""), 1u)
        << "the first-launch event was sent again";
    const nlohmann::json after = nlohmann::json::parse(ReadAll(dataDir + "/save.dat"));
    EXPECT_EQ(after.value("gameLaunchTimes", 0), 2);
    EXPECT_EQ(after.value("coin", 0), 60);
}
