/*
 * Checks that source files include only from their own layer or a lower one. The order comes from
 * the build as a comma-separated macro, and one scan of a source tree turns each breach into a
 * line of text, so an empty list means the order is kept. One test runs the scan on the real src
 * folder; the other runs it on small trees written to a temporary directory, to show which
 * includes it reports and which it lets pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace layer_include_test {

namespace fs = std::filesystem;

namespace {

// The order the build links the layers in (HITCH_LAYERS in CMakeLists.txt), lowest first.
std::vector<std::string> LayerOrder() {
    std::vector<std::string> order;
    std::stringstream list(HITCH_LAYER_ORDER);
    for (std::string layer; std::getline(list, layer, ',');) order.push_back(layer);
    return order;
}

// Returns the position in the order, 0 being the lowest layer, or -1 for a folder that is not
// listed. The scan reports -1 for a top-level folder of the tree, but lets it pass for an include
// target.
int RankOf(const std::vector<std::string>& order, const std::string& folder) {
    auto it = std::find(order.begin(), order.end(), folder);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

/// Every include under `srcRoot` that names a folder above the including file's own, and
/// every folder that has no place in the order, as "path:line: what is wrong".
std::vector<std::string> LayerViolations(const fs::path& srcRoot, const std::vector<std::string>& order) {
    // Captures the first folder of the path, so flow/Level.h gives flow. The pattern starts at the
    // line's beginning, which keeps commented-out includes from matching, and it needs a slash, so
    // <vector> does not match either.
    static const std::regex include(R"(^\s*#\s*include\s*["<]([A-Za-z_]+)/[^">]+[">])");
    // "../" would reach any folder past the include paths the build gives each layer.
    static const std::regex relativeInclude(R"(^\s*#\s*include\s*"[^"]*\.\./)");
    std::vector<std::string> found;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
        const fs::path relative = fs::relative(entry.path(), srcRoot);
        // Only folders directly under the root count as layers: camera is looked up, camera/sub is
        // not.
        if (entry.is_directory() && !relative.has_parent_path() && RankOf(order, relative.string()) < 0)
            found.push_back(relative.string() + ": a folder with no place in the layer order");
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".c"))
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting gives the file findings the same order
    // on every run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const fs::path relative = fs::relative(file, srcRoot);
        // A file at the top of src/ (the program's main) stands above every layer.
        const int own = relative.has_parent_path() ? RankOf(order, relative.begin()->string())
                                                   : static_cast<int>(order.size());
        if (own < 0) continue;  // reported with its folder
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (std::regex_search(line, relativeInclude))
                found.push_back(relative.generic_string() + ":" + std::to_string(number) +
                                ": includes through \"../\"; name the folder instead");
            if (!std::regex_search(line, match, include)) continue;
            const int target = RankOf(order, match[1].str());
            // With the order platform, util, camera, flow, a camera file has rank 2: including
            // flow (3) is reported, util (1) is not. A file at the top has rank 4, which no target
            // exceeds, so `order[own]` is read only for a valid index.
            if (target > own)
                found.push_back(relative.generic_string() + ":" + std::to_string(number) + ": includes " +
                                match[1].str() + "/, a layer above " + order[static_cast<size_t>(own)]);
        }
    }
    return found;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A throwaway source tree in the temporary directory. The constructor clears what an aborted run
// may have left, and the destructor removes the tree. The path is fixed, so only one instance may
// be alive at a time.
class FixtureTree {
public:
    FixtureTree() : root_(fs::path(::testing::TempDir()) / "hitch-layer-fixture") {
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~FixtureTree() { fs::remove_all(root_); }
    void Write(const std::string& path, const std::string& text) const {
        fs::create_directories((root_ / path).parent_path());
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before the scan opens the file.
        std::ofstream(root_ / path) << text;
    }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

}  // namespace

TEST(LayerIncludeTest, NoFileIncludesALayerAboveItsOwn) {
    const fs::path src = fs::path(HITCH_TESTS_DIR).parent_path() / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    const std::vector<std::string> violations = LayerViolations(src, LayerOrder());
    EXPECT_TRUE(violations.empty()) << Joined(violations);
}

TEST(LayerIncludeTest, APlantedUpwardIncludeIsNamedWithFileAndLine) {
    const std::vector<std::string> order{"platform", "util", "camera", "flow"};
    struct Case {
        const char* name;
        const char* path;
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"downward and own-folder includes",
         "camera/A.cpp",
         "#include \"camera/A.h\"\n#include \"util/B.h\"\n#include \"platform/core/C.h\"\n#include "
         "<vector>\n",
         {}},
        {"an include one layer up",
         "camera/A.cpp",
         "#include \"camera/A.h\"\n\n  #  include \"flow/Level.h\"\n",
         {"camera/A.cpp:3: includes flow/, a layer above camera"}},
        {"the engine reaching into the game, in angle brackets",
         "platform/sub/E.h",
         "#pragma once\n#include <util/Helper.h>\n",
         {"platform/sub/E.h:2: includes util/, a layer above platform"}},
        {"a commented-out include", "util/U.cpp", "// #include \"flow/Level.h\"\n", {}},
        {"a path past the include folders",
         "util/U.cpp",
         "#include \"../flow/Level.h\"\n",
         {"util/U.cpp:1: includes through \"../\"; name the folder instead"}},
        {"the program's main may include any layer", "main.cpp", "#include \"flow/Game.h\"\n", {}},
        {"a folder outside the order",
         "tools/T.cpp",
         "#include \"flow/Level.h\"\n",
         {"tools: a folder with no place in the layer order"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that each case scans its own file alone.
        FixtureTree tree;
        tree.Write(c.path, c.text);
        EXPECT_EQ(LayerViolations(tree.Root(), order), c.expected);
    }
}

}  // namespace layer_include_test
