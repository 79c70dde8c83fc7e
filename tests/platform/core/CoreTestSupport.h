#pragma once
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectRuntime.h"

namespace hitch::platform::test {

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
        if (c.dataDir.empty()) c.dataDir = ::testing::TempDir() + "hitch-test-data";
        return c;
    }
    Application app_;
};

}  // namespace hitch::platform::test
