/*
 * Saves and loads window placements, directly and through real SdlWindow objects. A window reads
 * its placement when it is constructed and writes it when it is destroyed, so the tests close a
 * window by ending its scope before they load the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/CoreTestSupport.h"
#include "platform/core/SdlWindow.h"
#include "platform/core/WindowPlacement.h"

namespace window_placement_test {

using namespace hitch::platform;

namespace {

std::string Dir() {
    // Leftovers are removed first, as the first test relies on there being no file yet.
    const std::string dir = test::UniqueTempDir("hitch-window");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(WindowPlacementTest, ARoundTripKeepsEverythingAndBadFilesAreIgnored) {
    const std::string path = Dir() + "/window.json";
    EXPECT_FALSE(WindowPlacement::Load(path)) << "no file yet";
    WindowPlacement::Save(path, {40, 60, 600, 1066, true});
    const auto p = WindowPlacement::Load(path);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 40);
    EXPECT_EQ(p->y, 60);
    EXPECT_EQ(p->width, 600);
    EXPECT_EQ(p->height, 1066);
    EXPECT_TRUE(p->fullscreen);
    // In turn: not JSON, not an object, a missing height, a width of the wrong type, a width too
    // small and a height too large.
    for (const char* bad :
         {"not json", "[]", R"({"x":0,"y":0,"width":600})", R"({"x":0,"y":0,"width":"wide","height":900})",
          R"({"x":0,"y":0,"width":5,"height":900})", R"({"x":0,"y":0,"width":600,"height":9000000})"}) {
        std::ofstream(path) << bad;
        EXPECT_FALSE(WindowPlacement::Load(path)) << bad;
    }
}

TEST(WindowPlacementTest, AWindowOpensAtTheSizeItWasClosedAt) {
    const std::string path = Dir() + "/window.json";
    WindowPlacement::Save(path, {10, 20, 450, 800, false});
    {
        // The saved 450 x 800 must win over the 540 x 960 passed here.
        SdlWindow window("Hitch", 540, 960, path);
        // Dividing by the pixel scale turns drawable pixels back into window units; the tolerance
        // of 1 leaves room for rounding.
        EXPECT_NEAR(window.DrawableWidth() / window.PixelScale(), 450, 1);
        EXPECT_NEAR(window.DrawableHeight() / window.PixelScale(), 800, 1);
    }
    const auto kept = WindowPlacement::Load(path);
    ASSERT_TRUE(kept) << "closing the window writes its placement";
    EXPECT_EQ(kept->width, 450);
    EXPECT_EQ(kept->height, 800);
    EXPECT_FALSE(kept->fullscreen);
}

TEST(WindowPlacementTest, FullscreenTogglesAndIsRememberedWithTheWindowedSize) {
    const std::string path = Dir() + "/window.json";
    {
        SdlWindow window("Hitch", 450, 800, path);
        ASSERT_FALSE(window.IsFullscreen());
        window.ToggleFullscreen();
        EXPECT_TRUE(window.IsFullscreen());
        window.ToggleFullscreen();
        EXPECT_FALSE(window.IsFullscreen());
        // The third toggle leaves the window fullscreen when it closes.
        window.ToggleFullscreen();
    }
    const auto kept = WindowPlacement::Load(path);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->fullscreen);
    EXPECT_EQ(kept->width, 450) << "the windowed size, for leaving fullscreen later";
    EXPECT_EQ(kept->height, 800);
    SdlWindow again("Hitch", 540, 960, path);
    EXPECT_TRUE(again.IsFullscreen());
}

}  // namespace window_placement_test
