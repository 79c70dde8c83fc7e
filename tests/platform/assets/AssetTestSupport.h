/*
 * Gives a test its own assets folder on disk and points the static AssetDatabase at it for the
 * object's lifetime. As root and cache are shared by the whole process, only one such object
 * should live at a time.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/AssetDatabase.h"

namespace hitch::platform::test {

/// A throw-away assets folder: files written by the test answer "Assets/..." paths.
class TempAssets {
public:
    TempAssets() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name keep folders of different tests apart; the removal below clears what
        // an interrupted run left.
        root_ = ::testing::TempDir() + "hitch-assets-" + info->test_suite_name() + "-" + info->name();
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        AssetDatabase::SetRoot(root_);
        AssetDatabase::ClearCache();
    }
    ~TempAssets() {
        AssetDatabase::SetRoot("");
        AssetDatabase::ClearCache();
        std::filesystem::remove_all(root_);
    }
    /// Writes `text` to the file answering `assetPath` ("Assets/Game/X.prefab").
    void Write(const std::string& assetPath, const std::string& text) const {
        // Drops the 7 characters of "Assets/": "Assets/Game/X.prefab" becomes "Game/X.prefab"
        // under the root. The prefix itself is not checked.
        std::string file = root_ + "/" + assetPath.substr(7);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    const std::string& Root() const { return root_; }

private:
    std::string root_;
};

}  // namespace hitch::platform::test
