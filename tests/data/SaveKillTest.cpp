#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../platform/core/CoreTestSupport.h"
#include "data/GameDataSystem.h"
#include "data/PersistenceData.h"

extern char** environ;

namespace save_kill_test {

using hitch::PersistenceData;
namespace fs = std::filesystem;

namespace {

// The game as a player runs it, with the file-fault library preloaded; `fault` adds its
// settings ("HITCH_SLOW_WRITE_US=200", ...). Editor saves are plain text the test can read.
pid_t StartGame(const std::string& dataDir, const std::string& input, int frames,
                std::vector<std::string> fault) {
    std::vector<std::string> args = {HITCH_BINARY_PATH, "--headless", "--quiet",    "--editor",
                                     "--seed",          "5",          "--frames",   std::to_string(frames),
                                     "--input",         input,        "--data-dir", dataDir};
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "LP_NUM_THREADS=0",
                                    std::string("LD_PRELOAD=") + HITCH_FILE_FAULT_PRELOAD,
                                    // A sanitized game tolerates the preloaded library ahead of its runtime.
                                    "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    for (auto& f : fault) env.push_back(std::move(f));
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0)
            env.push_back(*e);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A save as the game writes it, complete: the text is exactly what its record writes back.
bool CompleteSave(const std::string& text, PersistenceData& record) {
    try {
        record = PersistenceData::FromJson(nlohmann::json::parse(text));
    } catch (const std::exception&) {
        return false;
    }
    return record.ToJsonText() == text;
}

// Loses and regains focus every ten frames: each loss saves at once.
std::string FocusScript(const std::string& dir, int frames) {
    const std::string file = dir + "/focus.txt";
    std::ofstream out(file);
    for (int f = 5; f + 1 < frames; f += 10) out << "focus " << f << " lost\nfocus " << f + 1 << " gained\n";
    return file;
}

std::vector<std::string> KeptAside(const std::string& dataDir) {
    std::vector<std::string> bad;
    for (const auto& e : fs::directory_iterator(dataDir))
        if (e.path().filename().string().find(".bad-") != std::string::npos) bad.push_back(e.path().string());
    return bad;
}

}  // namespace

// Killed at random moments, half of them inside a slowed save, the game always finds a
// complete save at its next start: the old one or the new one, never a mixture, and never
// older than the last complete save it had written.
TEST(SaveKillTest, KillsAtRandomMomentsLeaveACompleteSaveThatNeverGoesBack) {
    const std::string dir = hitch::platform::test::UniqueTempDir("hitch-save-kill");
    fs::remove_all(dir);
    fs::create_directories(dir + "/data");
    const std::string data = dir + "/data", save = data + "/save.dat";
    const std::string input = FocusScript(dir, 100000);
    std::mt19937 random(25);
    std::uniform_int_distribution<int> killAfterMs(150, 1500);
    std::uniform_int_distribution<int> killInsideMs(0, 40);  // a slowed save lasts over 100 ms
    PersistenceData last;                                    // the newest complete save seen so far
    int insideWrites = 0, withSave = 0;
    // The soak (tools/soak/run.sh) asks for more rounds.
    const char* rounds = std::getenv("HITCH_SAVE_KILL_ROUNDS");
    const int kRounds = rounds ? std::max(1, std::atoi(rounds)) : 20;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t pid = StartGame(data, input, 100000, {"HITCH_SLOW_WRITE_US=100"});
        ASSERT_GT(pid, 0);
        if (round % 2 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        } else {
            // Every other kill waits for a save to begin, so that a slow machine, where the
            // game takes longer to start, still kills inside saves.
            // A temporary file the last kill left behind goes first (replaced by the game's
            // first save), then the wait is for the next save to begin.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            const auto waitFor = [&](bool present) {
                while (fs::exists(save + ".tmp") != present && std::chrono::steady_clock::now() < giveUp)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            };
            waitFor(false);
            waitFor(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(killInsideMs(random)));
        }
        kill(pid, SIGKILL);
        ASSERT_EQ(Wait(pid), -SIGKILL) << "round " << round << ": the game ended before the kill";
        if (fs::exists(save + ".tmp")) ++insideWrites;
        if (!fs::exists(save)) {
            ASSERT_EQ(withSave, 0) << "round " << round << ": the save disappeared";
            continue;
        }
        ++withSave;
        PersistenceData now;
        const std::string text = ReadText(save);
        ASSERT_TRUE(CompleteSave(text, now)) << "round " << round << ": a damaged save:\n" << text;
        // Each start counts itself: a save never goes back past one already written.
        EXPECT_GE(now.gameLaunchTimes, last.gameLaunchTimes) << "round " << round;
        EXPECT_GE(now.totalGameTime, now.gameLaunchTimes == last.gameLaunchTimes ? last.totalGameTime : 0u);
        last = now;
    }
    std::printf("%d kills, %d inside a save, %d found a save\n", kRounds, insideWrites, withSave);
    EXPECT_GE(insideWrites, kRounds / 4) << "too few kills landed inside a save to prove anything";
    EXPECT_GE(withSave, kRounds / 2);
    // The next start loads the last save as it is and plays on.
    ASSERT_EQ(Wait(StartGame(data, input, 60, {})), 0);
    PersistenceData after;
    ASSERT_TRUE(CompleteSave(ReadText(save), after));
    EXPECT_EQ(after.gameLaunchTimes, last.gameLaunchTimes + 1);
    EXPECT_GE(after.totalGameTime, last.totalGameTime);
    EXPECT_TRUE(KeptAside(data).empty()) << "a start found a damaged save";
}

// A full disk or a read-only data folder: saves fail, the last save stays as it was, and the
// game plays on to the end of its run, which then ends with the failed save's status.
TEST(SaveKillTest, AFullDiskOrAReadOnlyFolderKeepsTheOldSaveAndTheGamePlaysOn) {
    const std::string dir = hitch::platform::test::UniqueTempDir("hitch-save-fault");
    fs::remove_all(dir);
    fs::create_directories(dir + "/data");
    const std::string data = dir + "/data", save = data + "/save.dat";
    const std::string input = FocusScript(dir, 120);
    ASSERT_EQ(Wait(StartGame(data, input, 120, {})), 0);
    const std::string saved = ReadText(save);
    PersistenceData record;
    ASSERT_TRUE(CompleteSave(saved, record));
    for (const char* fault : {"enospc", "erofs"}) {
        const int code = Wait(StartGame(
            data, input, 120, {std::string("HITCH_WRITE_FAULT=") + fault, "HITCH_WRITE_FAULT_DIR=" + data}));
        EXPECT_EQ(code, hitch::GameDataSystem::SaveFailedExitCode)
            << fault << ": the game did not play on to its end";
        EXPECT_EQ(ReadText(save), saved) << fault;
        EXPECT_FALSE(fs::exists(save + ".tmp")) << fault;
    }
    // Writable again, the game saves as before (the starts that could not save left no count).
    ASSERT_EQ(Wait(StartGame(data, input, 120, {})), 0);
    PersistenceData after;
    ASSERT_TRUE(CompleteSave(ReadText(save), after));
    EXPECT_EQ(after.gameLaunchTimes, record.gameLaunchTimes + 1);
}

}  // namespace save_kill_test
