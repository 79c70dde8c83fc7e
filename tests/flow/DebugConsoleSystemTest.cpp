/*
 * Checks the debug console's clear-save action from registration to quit: it appears when the
 * system is created, replaces the player's record on disk, asks the app to stop and goes away with
 * the system. Each test keeps its save file in a directory named after itself. The console's own
 * state lives outside the fixture, so it is reset both before and after a test.
 */
#include <filesystem>

#include "data/GameDataSystem.h"
#include "flow/DebugConsoleSystem.h"
#include "platform/core/Time.h"
#include "platform/sdk/DebugConsole.h"
#include "runtime/RuntimeTestSupport.h"

namespace debug_console_system_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

class DebugConsoleSystemTest : public hitch::test::RuntimeFixture {
protected:
    void SetUp() override {
        DebugConsole::Reset();
        RuntimeFixture::SetUp();
        dir = ::testing::TempDir() + "hitch-console-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        RuntimeFixture::TearDown();
        DebugConsole::Reset();
    }
    GameDataSystem* MakeData() {
        return GameDataSystem::Create(dir + "/save.dat", std::vector<uint8_t>{1, 2, 3}, true);
    }
    // Runs the loop as the game does; returns the frames it ran before it stopped.
    int RunUntilQuit() {
        // The frame counter has already moved through earlier Frames calls, so the difference is
        // what belongs to this run.
        const int before = Time::FrameCount();
        app->App().Run();
        return Time::FrameCount() - before;
    }
    std::string dir;
};

}  // namespace

TEST_F(DebugConsoleSystemTest, ClearSaveReplacesTheRecordSavesAndQuits) {
    GameDataSystem* data = MakeData();
    // Moves coin and level away from a new record's 0 and 1, so a replaced record can be told from
    // an untouched one.
    data->IncreaseCoin(120);
    data->IncreaseLevel();
    data->SaveDataImmediate();
    DebugConsoleSystem::Create();
    ASSERT_EQ(DebugConsole::ActionNames(),
              (std::vector<std::string>{"清空存档", "Show the rating form", "Ask for a rating again"}));

    EXPECT_TRUE(DebugConsole::RunAction("清空存档"));
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->Level(), 1);
    // Saved at once: a fresh load of the same file sees the new record.
    systemManager->RemoveComponent(DebugConsoleSystem::ClassId());
    // The old system goes first, so the values checked next come from the file and not from the
    // live object.
    systemManager->RemoveComponent(GameDataSystem::ClassId());
    Frames(1);
    GameDataSystem* reloaded = MakeData();
    EXPECT_EQ(reloaded->Coin(), 0);
    EXPECT_EQ(reloaded->VirtualLevel(), 1);
    // The quit was asked for: the loop runs no further frame.
    EXPECT_EQ(RunUntilQuit(), 0);
}

TEST_F(DebugConsoleSystemTest, WithoutPlayerDataTheActionOnlyQuitsAndDetachingUnregisters) {
    DebugConsoleSystem::Create();
    EXPECT_TRUE(DebugConsole::RunAction(DebugConsoleSystem::ClearSaveActionName));
    systemManager->RemoveComponent(DebugConsoleSystem::ClassId());
    EXPECT_FALSE(DebugConsole::HasAction("清空存档"));
    EXPECT_EQ(RunUntilQuit(), 0);
}

}  // namespace debug_console_system_test
