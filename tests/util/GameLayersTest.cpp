/*
 * Checks that the layer numbers in the Python content generators agree with the constants in
 * GameLayers. The scripts are read as text and not run: PythonConstants collects their top-level
 * integer constants, and the test compares the listed names with the C++ values. A second pass
 * searches the same scripts and three more for layers written as plain digits. The map of files
 * links both passes, holding the parsed constants and naming the files to search.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "util/GameLayers.h"

namespace game_layers_test {

using namespace hitch;

namespace {

const std::filesystem::path kTools = std::filesystem::path(HITCH_TEST_DATA_DIR) / ".." / ".." / "tools";

// The integer constants a generator assigns at the top level: `NAME = 7` and
// `A, B = 10, 2`, by name.
std::map<std::string, int> PythonConstants(const std::filesystem::path& file) {
    std::ifstream in(file);
    // An unreadable file is reported here and still returns an empty map, so each name looked up
    // in it is reported too.
    EXPECT_TRUE(in) << "cannot read " << file;
    std::map<std::string, int> constants;
    // The whole line must match from its first column, so indented assignments, lower-case names
    // and computed values are passed over. A trailing # comment is allowed.
    const std::regex assignment(
        R"(^([A-Z_][A-Z0-9_]*(?:\s*,\s*[A-Z_][A-Z0-9_]*)*)\s*=\s*(-?\d+(?:\s*,\s*-?\d+)*)\s*(?:#.*)?$)");
    const std::regex item(R"([^,\s]+)");
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, assignment)) continue;
        // Copied into named strings because the iterators below point into them and need them to
        // stay alive.
        const std::string names = m[1], values = m[2];
        std::sregex_iterator name(names.begin(), names.end(), item),
            value(values.begin(), values.end(), item), end;
        // Names and values are paired in step: `A, B = 10, 2` stores A as 10 and B as 2. Surplus
        // entries on either side are dropped, and a later assignment to the same name replaces the
        // earlier one.
        for (; name != end && value != end; ++name, ++value) constants[name->str()] = std::stoi(value->str());
    }
    return constants;
}

}  // namespace

TEST(GameLayersTest, TheContentGeneratorsWriteTheLayersTheGameReads) {
    struct Case {
        const char* file;
        const char* name;
        int layer;
    };
    const Case cases[] = {
        {"level_tool/scene_parts.py", "GROUND", GameLayers::kGround},
        {"level_tool/scene_parts.py", "KERB", GameLayers::kKerb},
        {"level_tool/scene_parts.py", "COMPLETE", GameLayers::kLevelComplete},
        {"level_tool/scene_parts.py", "ACCURATE", GameLayers::kAccurateArea},
        {"level_tool/scene_parts.py", "IGNORE_RAY", GameLayers::kIgnoreRaycast},
        {"prop_templates/make_props.py", "MOVING_LAYER", GameLayers::kKerb},
        {"prop_templates/make_props.py", "IGNORE_RAY", GameLayers::kIgnoreRaycast},
        {"vehicle_templates/make_templates.py", "VEHICLE_LAYER", GameLayers::kVehicle},
        {"vehicle_templates/make_templates.py", "PROBE_LAYER", GameLayers::kProbe},
    };
    std::map<std::string, std::map<std::string, int>> files;
    for (const Case& c : cases) {
        // Several cases share a file, and fresh is true only for the first of them, so each script
        // is parsed once.
        auto [it, fresh] = files.try_emplace(c.file);
        if (fresh) it->second = PythonConstants(kTools / c.file);
        const auto found = it->second.find(c.name);
        // A missing name is recorded and the loop goes on, so one run lists all mismatches.
        if (found == it->second.end()) {
            ADD_FAILURE() << "tools/" << c.file << " no longer defines " << c.name;
            continue;
        }
        EXPECT_EQ(found->second, c.layer) << "tools/" << c.file << ": " << c.name;
    }
    // A layer written as a bare number would slip past the constants above, in the files that
    // define them and in those that only use them.
    for (const char* user :
         {"level_tool/make_levels.py", "level_tool/landforms.py", "level_tool/barriers.py"})
        files.try_emplace(user);
    // Matches `layer = 7`, `layer: 7` and `"layer": 7`, but not a named constant, since a digit
    // must follow. It is case-sensitive, so upper-case definitions such as `PROBE_LAYER = 7` do
    // not count.
    const std::regex literal(R"(layer"?\s*[:=]\s*\d)");
    // Only the file names matter from here on. The scripts added just above have empty maps, and
    // those parsed earlier kept theirs.
    for (const auto& [file, constants] : files) {
        std::ifstream in(kTools / file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (std::regex_search(line, literal))
                ADD_FAILURE() << "tools/" << file << ":" << number << " writes a layer as a number: " << line;
    }
}

}  // namespace game_layers_test
