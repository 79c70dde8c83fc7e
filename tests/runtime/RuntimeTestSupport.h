/*
 * Gives runtime tests a running app without a screen and a way to read logged errors. The fixture
 * builds the app, then one object carrying both managers, and tests advance time through `Frames`.
 * TearDown resets process-wide services so that nothing leaks into the next test.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/async/AsyncScheduler.h"
#include "platform/async/RoutineRunner.h"
#include "platform/core/CoreTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerLoop.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/tween/Tweens.h"
#include "runtime/LightweightMonoManager.h"
#include "runtime/SystemManager.h"

namespace hitch::test {

/// A headless app with the start scene's managers, frames driven by the test.
class RuntimeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<platform::test::HeadlessApp>(appConfig);
        managers = platform::GameObject::Create("Managers");
        lightweightManager = managers->AddComponent<LightweightMonoManager>();
        systemManager = managers->AddComponent<SystemManager>();
    }
    // The app goes first, while services, scheduler, routines and tweens still exist for objects
    // being destroyed. The remaining calls are static and clear state that would otherwise outlive
    // the test.
    void TearDown() override {
        app.reset();
        platform::FrameworkServices::Shutdown();
        platform::AsyncScheduler::CancelAll();
        platform::RoutineRunner::StopEverything();
        platform::Tweens::KillAll();
    }
    void Frames(int n) { app->Frames(n); }

    platform::AppConfig appConfig;  ///< set before SetUp to change the frame time or screen
    std::unique_ptr<platform::test::HeadlessApp> app;
    // These three are borrowed. They dangle once a test destroys the managers object and runs a
    // frame.
    platform::GameObject* managers = nullptr;
    LightweightMonoManager* lightweightManager = nullptr;
    SystemManager* systemManager = nullptr;
};

/// Collects error lines logged while it lives.
class ErrorLog {
public:
    ErrorLog() {
        // The listener captures `this`, so the log must stay at its address while installed. It
        // does not forward lines to the previous listener.
        previous_ = platform::Debug::SetListener([this](platform::LogLevel level, std::string_view line) {
            if (level == platform::LogLevel::Error) lines.emplace_back(line);
        });
    }
    // Puts the earlier listener back, so nested logs have to end in reverse order of creation.
    ~ErrorLog() { platform::Debug::SetListener(previous_); }
    // Finds the text inside a single line; text spread over two lines does not match.
    bool Contains(std::string_view text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    platform::Debug::Listener previous_;
};

}  // namespace hitch::test
