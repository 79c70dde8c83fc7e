#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/core/CoreTestSupport.h"
#include "game/GameMain.h"
#include "game/StateHashRecorder.h"
#include "platform/async/AsyncScheduler.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/AttributionAnalytics.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/uikit/UIRenderer.h"

namespace replay_hash_test {

using namespace hitch;
namespace fs = std::filesystem;

namespace {

// A level-one drive to the parking spot, recorded from the autopilot, and the hashes its
// replay gives (tools/replay/update-golden.sh writes them again on purpose).
const std::string kDrive = std::string(HITCH_TESTS_DIR) + "/game/replay/LevelOneDrive.txt";
const std::string kGolden = std::string(HITCH_TESTS_DIR) + "/game/replay/LevelOneDrive.hashes";
constexpr uint64_t kSeed = 7;

std::vector<std::string> ReadLines(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

std::string FreshDir(const std::string& name) {
    const std::string dir = platform::test::UniqueTempDir(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The game binary, as a player's machine runs it; returns its exit code.
int RunGame(const std::string& args, const std::string& env = "SDL_VIDEODRIVER=offscreen") {
    const std::string cmd = env + " " + HITCH_BINARY_PATH + " --quiet " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game in this process, as the binary builds it, replaying the drive.
std::vector<std::string> ReplayInProcess(const std::string& dataDir, const std::string& hashFile) {
    platform::AsyncScheduler::CancelAll();
    platform::SocialSdk::Install(nullptr);
    platform::AttributionAnalytics::Install(nullptr);
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    platform::AppConfig config;
    config.headless = true;
    config.quiet = true;
    config.seed = kSeed;
    config.dataDir = dataDir;
    config.inputFile = kDrive;
    {
        platform::Application app(config);
        app.Initialise();
        RegisterGameComponents();
        platform::RenderSystem render(app);
        platform::UIRenderer uiRenderer(render);
        BuildStartScene();
        platform::GameObject::Create("StateHashRecorder")
            ->AddComponent<StateHashRecorder>()
            ->Configure(hashFile);
        app.Run();
    }
    return ReadLines(hashFile);
}

}  // namespace

// Same input and seed, same simulation: bodies, hearts, coins, level and clocks hash alike
// every 60 frames, whether the runs share a process or not, and match the committed hashes.
TEST(ReplayHashTest, OneDriveHashesAlikeInOneProcessInTwoAndAgainstTheGolden) {
    const std::string dir = FreshDir("hitch-replay");
    const std::vector<std::string> first = ReplayInProcess(dir + "/data", dir + "/first.hashes");
    const std::vector<std::string> second = ReplayInProcess(dir + "/data", dir + "/second.hashes");
    ASSERT_GT(first.size(), 10u) << "the drive hashes every 60 frames";
    EXPECT_EQ(first, second) << "two runs in one process";

    for (const char* run : {"a", "b"}) {
        fs::remove_all(dir + "/data-" + run);
        ASSERT_EQ(
            RunGame("--headless --seed " + std::to_string(kSeed) + " --input " + kDrive + " --data-dir " +
                    dir + "/data-" + run + " --state-hash " + dir + "/" + run + ".hashes"),
            0);
    }
    const std::vector<std::string> a = ReadLines(dir + "/a.hashes");
    EXPECT_EQ(a, ReadLines(dir + "/b.hashes")) << "two processes";
    EXPECT_EQ(a, first) << "a process of its own and a run inside the test";
    EXPECT_EQ(a, ReadLines(kGolden))
        << "the simulation changed: if on purpose, run tools/replay/update-golden.sh";
}

// A drive recorded in a window (its real frame times included) replays headless to the same
// hashes, frame for frame.
TEST(ReplayHashTest, AWindowedRecordingReplaysHeadlessToTheSameHashes) {
    const std::string dir = FreshDir("hitch-replay-window");
    ASSERT_EQ(RunGame("--frames 300 --size 180x320 --autopilot --seed 3 --data-dir " + dir +
                      "/window --record " + dir + "/drive.txt --state-hash " + dir + "/window.hashes"),
              0);
    ASSERT_EQ(RunGame("--headless --size 180x320 --seed 3 --data-dir " + dir + "/headless --input " + dir +
                      "/drive.txt --state-hash " + dir + "/headless.hashes"),
              0);
    const std::vector<std::string> window = ReadLines(dir + "/window.hashes");
    EXPECT_EQ(window.size(), 5u);
    EXPECT_EQ(ReadLines(dir + "/headless.hashes"), window);
}

// Long frames take the truck into its first turn, so the wheel is dragged; replayed at twice
// the points of the recording (a phone's density, where the recording had a desktop's), the
// drive runs on the recorded pixels and steers to the same hashes.
TEST(ReplayHashTest, ATurningDriveReplaysAlikeAtAnotherPixelDensityOfItsShape) {
    const std::string dir = FreshDir("hitch-replay-density");
    ASSERT_EQ(
        RunGame("--headless --frames 300 --frame-time 0.08 --size 90x160 --autopilot --seed 3 --data-dir " +
                dir + "/recorded --record " + dir + "/drive.txt --state-hash " + dir + "/recorded.hashes"),
        0);
    std::ifstream drive(dir + "/drive.txt");
    const std::string text((std::istreambuf_iterator<char>(drive)), std::istreambuf_iterator<char>());
    ASSERT_NE(text.find("\nmove "), std::string::npos) << "the drive turns the wheel";
    ASSERT_EQ(RunGame("--headless --size 180x320 --seed 3 --data-dir " + dir + "/replayed --input " + dir +
                      "/drive.txt --state-hash " + dir + "/replayed.hashes"),
              0);
    const std::vector<std::string> recorded = ReadLines(dir + "/recorded.hashes");
    EXPECT_EQ(recorded.size(), 5u);
    EXPECT_EQ(ReadLines(dir + "/replayed.hashes"), recorded);
}

// The autopilot's hand is drawn from the run's seed: one seed drives the same line again, and
// another seed another line, so proving levels on several seeds proves several drives.
TEST(ReplayHashTest, TheAutopilotRepeatsItsDriveForASeedAndVariesItAcrossSeeds) {
    const std::string dir = FreshDir("autopilot-seeds");
    auto drive = [&](int seed, const std::string& name) {
        const std::string hashes = dir + "/" + name + ".hashes";
        EXPECT_EQ(RunGame("--headless --autopilot --frames 600 --seed " + std::to_string(seed) +
                          " --data-dir " + dir + "/" + name + " --state-hash " + hashes),
                  0);
        return ReadLines(hashes);
    };
    const std::vector<std::string> first = drive(11, "a"), again = drive(11, "b"), other = drive(12, "c");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    EXPECT_NE(first.back(), other.back());
}

// The trace (--state-trace) hashes every frame to what --state-hash writes every 60th, and
// lists the values it hashed under their labels: the clock first, then each body by name with
// its 19 values, so two runs that part can be compared value by value.
TEST(ReplayHashTest, TheTraceHashesEachFrameAsTheHashesDoAndListsEveryBodysValues) {
    const std::string dir = FreshDir("hitch-replay-trace");
    ASSERT_EQ(RunGame("--headless --frames 121 --seed " + std::to_string(kSeed) + " --input " + kDrive +
                      " --data-dir " + dir + "/data --state-hash " + dir + "/hashes --state-trace " + dir +
                      "/trace"),
              0);
    std::vector<std::string> frames, everySixtieth, bodies;
    std::ifstream trace(dir + "/trace");
    for (std::string line; std::getline(trace, line);) {
        std::istringstream words(line);
        std::string label;
        words >> label;
        if (label == "frame") {
            int frame = -1;
            std::string hash;
            words >> frame >> hash;
            frames.push_back(line);
            if (frame % 60 == 0) everySixtieth.push_back(std::to_string(frame) + " " + hash);
        } else if (!frames.empty() && frames.size() == 121 && label.rfind("Truck", 0) == 0) {
            std::vector<std::string> values{std::istream_iterator<std::string>(words), {}};
            bodies.push_back(label + " " + std::to_string(values.size()));
        }
        if (frames.size() == 1) {
            EXPECT_TRUE(label == "frame" || label == "clock" || label == "bodies" || label == "progress" ||
                        label == "node")
                << line;
        }
    }
    ASSERT_EQ(frames.size(), 121u) << "one block a frame";
    EXPECT_EQ(everySixtieth, ReadLines(dir + "/hashes"));
    ASSERT_FALSE(bodies.empty()) << "the truck is simulated by frame 120";
    for (const std::string& body : bodies) EXPECT_TRUE(body.ends_with(" 19")) << body;
}

}  // namespace replay_hash_test
