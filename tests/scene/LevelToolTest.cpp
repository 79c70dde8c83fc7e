// The level tool (tools/level_tool/make_levels.py) against the committed level set: what is
// committed is what the descriptions make, and a description the tool cannot build stops it
// with the level and the problem, writing nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/core/CoreTestSupport.h"

namespace level_tool_test {

namespace fs = std::filesystem;

namespace {

// The project root, one level above the tests folder; the tool, the assets and the tables are all
// found from here.
const fs::path kSource = fs::path(HITCH_TESTS_DIR).parent_path();

// Reads in binary mode so that files are compared byte for byte. A file that cannot be opened
// reads as empty, so a missing committed file shows up as a difference from any output that has
// content.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The status stays -1 when the pipe cannot be opened or the script ends without a normal exit, for
// instance by a signal. It therefore matches neither the 0 nor the 1 the tests expect.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs one of the level tool's scripts with the arguments, capturing what it prints.
ToolRun RunTool(const std::string& script, const std::string& arguments) {
    // The shell splits the arguments, so they are passed as one ready-made string. Error output is
    // joined to standard output because popen reads only the latter and the tests look for error
    // messages in it.
    const std::string cmd =
        "python3 " + (kSource / "tools/level_tool" / script).string() + " " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    // Reached only after the output has been read to its end, so the script cannot be stuck
    // writing to a full pipe while this waits for it.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

// Compares in both directions: every file the tool writes must equal the committed one, and every
// entry in the two scene folders must be among the files written.
TEST(LevelToolTest, CommittedScenesAndTableAreWhatTheDescriptionsMake) {
    const fs::path out = hitch::platform::test::UniqueTempDir("hitch-level-tool");
    fs::remove_all(out);
    fs::create_directories(out / "assets/Game/Scene/LevelScene");
    const ToolRun run = RunTool("make_levels.py", "--out " + out.string());
    ASSERT_EQ(run.status, 0) << run.output;
    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), out);
        written.insert(relative.string());
        EXPECT_EQ(ReadAll(entry.path()), ReadAll(kSource / relative))
            << relative
            << " differs from what tools/level_tool/make_levels.py writes: run it and commit the result";
    }
    // Without this, a run that wrote nothing would pass the loop above without comparing a single
    // file.
    EXPECT_TRUE(written.count("tables/Level.json"));
    // No committed level scene is left over from a level the descriptions no longer hold.
    for (const char* folder : {"assets/Game/Scene/LevelScene", "assets/Game/Scene/Landform"})
        for (const auto& entry : fs::directory_iterator(kSource / folder))
            EXPECT_TRUE(written.count(fs::relative(entry.path(), kSource).string()))
                << entry.path() << " is not made by the level tool";
    fs::remove_all(out);
}

TEST(LevelToolTest, ADescriptionItCannotBuildStopsItNamingTheLevelAndWritesNothing) {
    // A first level that can be built, put before each faulty one. The error must therefore name
    // level 2, and the case about a repeated level has something to repeat.
    const std::string level = R"(
[[level]]
title = "first"
landform = "city"
route = [[0, -14], [0, 40]]
park = {at = [0, 34], area = [9, 14], spot = [4.6, 10]}
)";
    // Each message is the start of the expected error, with the level's number and title. The road
    // case fails on its third point, whose x of 32 lies beyond 20. The repeated level has a longer
    // straight road, 60 instead of 40, and must still count as playing like the first.
    const struct {
        const char* name;
        std::string second;  // the second level's description
        const char* message;
    } cases[] = {
        {"unknown landform", R"(landform = "moon"
route = [[0, -14], [0, 40]]
park = {at = [0, 34], area = [9, 14], spot = [4.6, 10]})",
         "level 2 (second): landform 'moon' is not one of"},
        {"road among the landform's props", R"(landform = "desert"
route = [[0, -14], [0, 40], [32, 60]]
park = {at = [0, 34], area = [9, 14], spot = [4.6, 10]})",
         "level 2 (second): route[2] = [32, 60]: roads stay within |x| <= 20"},
        {"element of no known kind", R"(landform = "snow"
route = [[0, -14], [0, 40]]
park = {at = [0, 34], area = [9, 14], spot = [4.6, 10]}
elements = [{kind = "volcano", at = [0, 10]}])",
         "level 2 (second): elements[0]: unknown element kind 'volcano'"},
        {"point that is not [x, z]", R"(landform = "snow"
route = [[0, -14], [0, 40]]
park = {at = [0, 34], area = [9, 14], spot = [4.6, 10]}
elements = [{kind = "cone", at = [1, 2, 3]}])",
         "level 2 (second): Cone0.at: expected [x, z] in metres"},
        {"same as the level before", R"(landform = "city"
route = [[0, -14], [0, 60]]
park = {at = [0, 54], area = [9, 14], spot = [4.6, 10]})",
         "level 2 (second): plays like level 1"},
        {"no parking spot", R"(landform = "farm"
route = [[0, -14], [0, 40]])",
         "level 2 (second): park: expected"},
    };
    const fs::path dir = hitch::platform::test::UniqueTempDir("hitch-level-tool-bad");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that files left by an earlier one cannot affect the check for
        // an empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir / "out");
        const fs::path levels = dir / "levels.toml";
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before the tool reads it. The header and title are added here, which is why the
        // cases hold only the remaining keys.
        std::ofstream(levels) << level << "\n[[level]]\ntitle = \"second\"\n" << c.second << "\n";
        const ToolRun run =
            RunTool("make_levels.py", "--levels " + levels.string() + " --out " + (dir / "out").string());
        EXPECT_EQ(run.status, 1) << run.output;
        // Python also exits with 1 on an uncaught exception, so the status alone would not show
        // that the tool recognised the problem; the text does.
        EXPECT_NE(run.output.find(levels.string() + ": " + c.message), std::string::npos) << run.output;
        EXPECT_TRUE(fs::is_empty(dir / "out")) << "nothing is written";
    }
    fs::remove_all(dir);
}

// The proof names the level, the seed and how a play failed, and fails the run: here the plays
// are cut short before any level can be won.
TEST(LevelToolTest, TheProofOfWinnableLevelsNamesTheLevelTheSeedAndHowAPlayFailed) {
    const fs::path work = hitch::platform::test::UniqueTempDir("hitch-prove-levels");
    fs::remove_all(work);
    // Level, seed and frame count are three different numbers, so the message checked below would
    // reveal any mix-up between them.
    const ToolRun run =
        RunTool("prove_levels.py", std::string("--game ") + HITCH_BINARY_PATH +
                                       " --levels 2 --seeds 5 --frames 200 --work " + work.string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("prove_levels: level 2, seed 5: time: no result within 200 frames"),
              std::string::npos)
        << run.output;
    fs::remove_all(work);
}

}  // namespace level_tool_test
