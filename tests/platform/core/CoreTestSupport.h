#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectRuntime.h"

namespace hitch::platform::test {

/// A temporary folder of the running test's own: ctest runs tests in parallel, so a shared
/// folder would be wiped or written by another test meanwhile. It lies in the process's own
/// temporary folder (tests/support/PerProcessTempDir.cpp).
inline std::string UniqueTempDir(const std::string& prefix) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = ::testing::TempDir() + prefix;
    if (info) dir += std::string("-") + info->test_suite_name() + "-" + info->name();
    return dir;
}

/// A headless application for tests that drive the loop frame by frame.
class HeadlessApp {
public:
    explicit HeadlessApp(AppConfig config = {}) : app_(Prepare(std::move(config))) { app_.Initialise(); }
    ~HeadlessApp() = default;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_.Step();
    }
    Application& App() { return app_; }

private:
    static AppConfig Prepare(AppConfig c) {
        c.headless = true;
        c.quiet = true;
        if (c.dataDir.empty()) {
            // Fresh for every run: a save left by an earlier run would change what the test sees.
            c.dataDir = UniqueTempDir("hitch-test-data");
            std::error_code ec;
            std::filesystem::remove_all(c.dataDir, ec);
        }
        return c;
    }
    Application app_;
};

}  // namespace hitch::platform::test
