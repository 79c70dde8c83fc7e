/*
 * Runs the built game binary as a child process and judges it from outside, by its exit code, its
 * printed text and the files it leaves in its data folder. Most tests go through RunGame, which
 * waits for the process to end and returns both code and text. The kill test forks and execs
 * instead, because it needs the process id to send a signal. Expected codes are 0 for a finished
 * run, 1 for an input file or window that cannot be opened, 2 for a refused command line, 3 for
 * content that fails to load and 4 for a failed save.
 */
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

namespace game_main_test {

namespace {

// A run that never started keeps exitCode at -1. A game ended by a signal shows as -1 or as the
// shell's 128 plus the signal number, so a crash matches none of the codes the tests expect.
struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the real game binary with the given arguments, capturing stdout and stderr. Without
// `dataDir` the run gets a fresh data folder.
RunResult RunGame(const std::string& args, const std::string& env = "", std::string dataDir = "") {
    if (dataDir.empty()) dataDir = hitch::platform::test::UniqueTempDir("hitch-main-test");
    // An existing folder is left as it is, so a caller can put a save there first and pass the
    // folder in.
    std::filesystem::create_directories(dataDir);
    // The shell parses this line: `env` must stand before the binary to count as a variable
    // assignment, '' in `args` arrives as an empty argument, and paths must hold no spaces. `args`
    // comes last, so a test can give --data-dir a second time.
    const std::string cmd = env + " " + HITCH_BINARY_PATH + " --data-dir " + dataDir + " " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    // The pipe is read to its end before pclose, since a child with much to print would otherwise
    // block on a full pipe or be cut off while writing.
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    int status = pclose(pipe);
    // WEXITSTATUS has a meaning only for a process that exited by itself, hence the check before
    // it.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace

TEST(GameMainTest, HeadlessRunEndsAfterTheFrameLimit) {
    // RunGame returns when the process ends, so a game that ignored the frame limit would hang
    // here instead of failing an expectation.
    RunResult r = RunGame("--headless --frames 120 --seed 3");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(GameMainTest, BadOptionsPrintUsageAndFail) {
    RunResult r = RunGame("--frames many");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--frames expects a number"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("usage: hitch"), std::string::npos);
    // This command line is well formed and fails later, when the file is opened, so the code is 1
    // and not 2.
    r = RunGame("--headless --input /nonexistent/drive.txt");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("/nonexistent/drive.txt: cannot open the input file"), std::string::npos)
        << r.output;
}

TEST(GameMainTest, WindowedRunWithoutADisplayExplainsAndSuggestsHeadless) {
    // The dummy driver has no GL: the window cannot open, and the game says what to do.
    RunResult r = RunGame("--frames 5", "SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    // The arguments above do not contain this option, so finding it means the game's own message
    // suggested it.
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST(GameMainTest, WindowedRunOffScreenRecordsItsFrames) {
    const std::string record = hitch::platform::test::UniqueTempDir("hitch-record") + ".txt";
    // An old recording under this name would let the exists check below pass without the run
    // having written one.
    std::filesystem::remove(record);
    RunResult r = RunGame("--frames 10 --record " + record, "SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(std::filesystem::exists(record));
    // No --frames is given here, so the replay has to come to an end without a frame limit.
    RunResult replay = RunGame("--headless --input " + record);
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
}

TEST(GameMainTest, StrictCommandLineRefusesWhatItCannotHonour) {
    const std::string dir = hitch::platform::test::UniqueTempDir("hitch-strict-cli");
    // The folder must really exist: two cases below hand it over where a file is expected.
    std::filesystem::create_directories(dir);
    struct Case {
        std::string args;
        int exitCode;
        const char* message;
    };
    // Some rows differ from a valid line by very little. --frame must not pass as a short form of
    // --frames, the unknown action is refused in a run of 5 frames as in one of 700, and the
    // insets 1900 + 20 add up to exactly the 1920 pixels of the screen, which leaves zero.
    const Case cases[] = {
        {"--headless --frames 5 --bogus", 2, "unknown option --bogus"},
        {"--headless --frame 100", 2, "unknown option --frame"},
        {"--headless --frames -1", 2, "--frames expects a count of 0 or more"},
        {"--headless --frames 5 --input " + dir, 2, "is a folder"},
        {"--headless --frames 5 --screenshot /nonexistent-i18/a.png --screenshot-frame 1", 2,
         "cannot be written"},
        {"--headless --frames 5 --screenshot " + dir + " --screenshot-frame 1", 2, "is a folder"},
        {"--headless --frames 700 --console-action no-such-action", 2, "no action named 'no-such-action'"},
        {"--headless --frames 5 --console-action no-such-action", 2, "no action named 'no-such-action'"},
        {"--headless --frames 5 --data-dir ''", 2, "--data-dir needs a path"},
        {"--headless --frames 5 --level 0", 2, "--level expects a level number, 1 or more, got '0'"},
        {"--headless --frames 600 --level 999", 2, "--level 999: the level table holds levels 1 to"},
        {"--headless --frames 5 --safe-area-inset 10,x", 2, "--safe-area-inset expects TOP or TOP,BOTTOM"},
        {"--headless --frames 5 --safe-area-inset 1900,20", 2, "leaves nothing of a screen 1920 pixels high"},
    };
    // Every option some module reads is accepted.
    RunResult ok = RunGame(
        "--headless --frames 120 --autopilot crash --debug-draw --console --seed 2 --editor --quiet --level "
        "2 "
        "--safe-area-inset 100,40");
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    for (const Case& c : cases) {
        RunResult r = RunGame(c.args);
        // The rows share these expectations, so the arguments are printed to tell which row
        // failed.
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
        // What only the running game can tell (no such action, no such level) comes without the usage.
        if (std::string(c.message).find("no action named") == std::string::npos &&
            std::string(c.message).find("level table") == std::string::npos) {
            EXPECT_NE(r.output.find("usage: hitch"), std::string::npos) << c.args << "\n" << r.output;
        }
    }
}

TEST(GameMainTest, StartUpFailuresEndHeadlessRunsWithAnErrorNamingTheFile) {
    // An empty assets folder, and one whose level table is damaged.
    const std::string empty = hitch::platform::test::UniqueTempDir("hitch-empty-assets");
    std::filesystem::create_directories(empty);
    RunResult r = RunGame("--headless --frames 600 --assets " + empty);
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_NE(r.output.find("The game could not start"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("GameVariantSetting.asset"), std::string::npos) << r.output;

    const std::string copy = hitch::platform::test::UniqueTempDir("hitch-broken-table");
    // The recursive copy refuses to overwrite files, so the target has to be gone first.
    std::filesystem::remove_all(copy);
    std::filesystem::copy(HITCH_SOURCE_ASSETS_DIR, copy, std::filesystem::copy_options::recursive);
    {
        // The inner block closes the stream, so the two bytes are on disk before the game starts.
        // The rest of the assets stay intact, which leaves this table as the thing to complain
        // about.
        std::ofstream table(copy + "/Game/Table/Level.bytes", std::ios::binary | std::ios::trunc);
        table << "xy";
    }
    r = RunGame("--headless --frames 600 --assets " + copy);
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_NE(r.output.find("Level.bytes"), std::string::npos) << r.output;
    std::filesystem::remove_all(copy);
}

TEST(GameMainTest, DamagedLevelScenesStopTheGameWithAMessageNotASignal) {
    const std::string copy = hitch::platform::test::UniqueTempDir("hitch-bad-scene");
    std::string deep;
    // One round opens an object and its children array, so the finished text has some 20,000
    // brackets open at the leaf. The second loop closes them in pairs.
    for (int i = 0; i < 10000; ++i) deep += R"({"name": "N", "children": [)";
    deep += R"({"name": "Leaf"})";
    for (int i = 0; i < 10000; ++i) deep += "]}";
    struct Case {
        const char* name;
        std::string text;  // empty: the file is removed
        const char* message;
    };
    // The deep scene is expected to be reported at depth 257 though it goes on to 10,000, so
    // loading has to give up on the way down.
    const Case cases[] = {
        {"missing", "", "1.scene"},
        {"nested 10,000 deep", R"({"objects": [)" + deep + "]}", "nested 257 deep"},
        {"cut short", R"({"objects": [{"name": )", "malformed JSON"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the damage of one from showing up in the next.
        std::filesystem::remove_all(copy);
        std::filesystem::copy(HITCH_SOURCE_ASSETS_DIR, copy, std::filesystem::copy_options::recursive);
        const std::string scene = copy + "/Game/Scene/LevelScene/1.scene";
        if (c.text.empty()) {
            std::filesystem::remove(scene);
        } else {
            // The temporary stream is destroyed at the end of this statement, which writes out and
            // closes the file before the game reads it.
            std::ofstream(scene, std::ios::binary | std::ios::trunc) << c.text;
        }
        RunResult r = RunGame("--headless --frames 900 --assets " + copy);
        EXPECT_EQ(r.exitCode, 3) << c.name << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << "\n" << r.output;
    }
    std::filesystem::remove_all(copy);
}

// A saved level no table holds is repaired in place: every launch starts, and the second
// finds a sound file.
TEST(GameMainTest, AnUnreachableSavedLevelNeverStopsALaterLaunch) {
    const std::string dir = hitch::platform::test::UniqueTempDir("hitch-bad-level");
    // One value just below the first level, one negative and one far above the table.
    for (const char* level : {"0", "-7", "100000"}) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/save.dat")
            << R"({"dataVersion": 1, "level": )" << level << R"(, "virtualLevel": 3, "coin": 120})";
        // Both launches use the same folder, so the second reads what the first one saved.
        for (int launch = 0; launch < 2; ++launch) {
            const std::string cmd = std::string(HITCH_BINARY_PATH) +
                                    " --headless --editor --frames 600 --data-dir " + dir + " 2>&1";
            FILE* pipe = popen(cmd.c_str(), "r");
            ASSERT_NE(pipe, nullptr);
            std::string output;
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
            const int status = pclose(pipe);
            ASSERT_TRUE(WIFEXITED(status)) << output;
            EXPECT_EQ(WEXITSTATUS(status), 0) << level << " launch " << launch << "\n" << output;
            EXPECT_EQ(output.find("没有id"), std::string::npos) << output;
            // Compares two truths: the repair notice must appear in launch 0 and must be absent in
            // launch 1.
            EXPECT_EQ(output.find("holds level") != std::string::npos, launch == 0) << output;
        }
        std::ifstream in(dir + "/save.dat");
        const std::string save((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The bad level is replaced by 3, the save's own virtualLevel, and the 120 coins survive
        // the repair.
        EXPECT_NE(save.find("\"level\": 3"), std::string::npos) << save;
        EXPECT_NE(save.find("\"coin\": 120"), std::string::npos) << save;
    }
}

namespace {

// A file that does not exist yet reads as an empty string, which the polling loop in the kill test
// relies on.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Counts matches that do not overlap: "aa" is found twice in "aaaa". `what` must not be empty, or
// the search would never move forward.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace

// The save's temporary file cannot be made (a folder has its name), as a read-only data folder
// or a full disk would refuse it: the run fails, naming the file and why, and the last save stays.
TEST(GameMainTest, AHeadlessRunWhoseSaveFailsEndsWithAFailureNamingTheFile) {
    const std::string dir = hitch::platform::test::UniqueTempDir("hitch-save-fails");
    std::filesystem::remove_all(dir);
    // Makes the data folder and, inside it, the folder that blocks the temporary file.
    std::filesystem::create_directories(dir + "/save.dat.tmp");
    const std::string lastSave = R"({"dataVersion": 1, "level": 2, "virtualLevel": 2, "coin": 60})";
    std::ofstream(dir + "/save.dat") << lastSave;
    RunResult r = RunGame("--headless --editor --frames 5", "", dir);
    EXPECT_EQ(r.exitCode, 4) << r.output;
    // The expected text stops before the system's reason, whose wording is not compared.
    EXPECT_NE(r.output.find("The game could not be saved: " + dir + "/save.dat: " + dir + "/save.dat.tmp: "),
              std::string::npos)
        << r.output;
    EXPECT_EQ(ReadAll(dir + "/save.dat"), lastSave);
}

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
        // Reached only if execl fails. Without it the child would go on running the tests as a
        // second copy; _exit also skips the exit handlers and buffered output inherited from the
        // parent.
        _exit(127);
    }
    // Killed as soon as the next level has loaded, a second or two of play after the coins were
    // collected and long before the next automatic save.
    bool finished = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!finished && std::chrono::steady_clock::now() < deadline) {
        const std::string events = ReadAll(analytics);
        // The second loading event is that of level 2; the first belongs to level 1.
        finished = events.find("zuf_pub_progress_finish") != std::string::npos &&
                   Count(events, "zuf_pub_progress_levelloading") >= 2;
        // The short sleep keeps the kill close behind the event, before a later save could hide a
        // missing one.
        if (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // SIGKILL cannot be caught, so the game gets no chance to save on its way out. The child is
    // killed and reaped before the assertions, which may return, so a failure leaves no process
    // behind.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(finished) << "the autopilot did not win level 1";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";

    const nlohmann::json record = nlohmann::json::parse(ReadAll(dataDir + "/save.dat"));
    // The default 0 turns a missing key into a plain mismatch.
    EXPECT_EQ(record.value("level", 0), 2);
    EXPECT_EQ(record.value("virtualLevel", 0), 2);
    EXPECT_EQ(record.value("coin", 0), 60);
    EXPECT_EQ(record.value("gameLaunchTimes", 0), 1);

    // The next launch goes on from level 2 and is not a first launch.
    const std::string cmd = std::string(HITCH_BINARY_PATH) +
                            " --headless --quiet --editor --frames 300 --data-dir " + dataDir +
                            " >/dev/null 2>&1";
    // std::system gives back a wait status, which is 0 only when the shell exited with code 0.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The quotes are part of the search, so a longer event name that merely begins this way is not
    // counted.
    EXPECT_EQ(Count(ReadAll(analytics), "\"zuf_pub_progress_res\""), 1u)
        << "the first-launch event was sent again";
    const nlohmann::json after = nlohmann::json::parse(ReadAll(dataDir + "/save.dat"));
    EXPECT_EQ(after.value("gameLaunchTimes", 0), 2);
    EXPECT_EQ(after.value("coin", 0), 60);
}

}  // namespace game_main_test
