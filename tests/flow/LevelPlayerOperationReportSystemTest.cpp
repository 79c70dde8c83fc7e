/*
 * Tests how steering presses and releases turn into analytics records. Events fired here are
 * handled once frames run, the system under test reports them, and the installed attribution log
 * writes them as lines of JSON that Reported() reads back. A press carries its count, its screen
 * position and a zero hold time; a release carries the same count, a zero position and the seconds
 * held.
 */
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "data/GameDataSystem.h"
#include "flow/LevelPlayerOperationReportSystem.h"
#include "platform/core/Time.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/sdk/AttributionAnalyticsLog.h"
#include "runtime/RuntimeTestSupport.h"
#include "runtime/events/OnHoldDownSteerWheelEventArgs.h"
#include "runtime/events/OnLoosenSteerWheelEventArgs.h"
#include "services/ReportEventSystem.h"

namespace level_player_operation_report_system_test {

using namespace hitch;
using namespace hitch::platform;
using nlohmann::json;

namespace {

class LevelPlayerOperationReportSystemTest : public hitch::test::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        dir = ::testing::TempDir() + "hitch-operation-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto attribution = std::make_unique<AttributionAnalyticsLog>();
        // The path has to be set before Install, which takes ownership and leaves this pointer
        // empty.
        attribution->File().SetPath(dir + "/attribution.jsonl");
        AttributionAnalytics::Install(std::move(attribution));
        GameDataSystem::Create(dir + "/save.dat", std::vector<uint8_t>{3}, true);
        ReportEventSystem::Create();
    }
    void TearDown() override {
        // Systems go in the reverse order of their creation, and the log is uninstalled last,
        // after those that report to it are gone.
        for (int id : {LevelPlayerOperationReportSystem::ClassId(), ReportEventSystem::ClassId(),
                       GameDataSystem::ClassId()})
            systemManager->RemoveComponent(id);
        RuntimeFixture::TearDown();
        AttributionAnalytics::Install(nullptr);
    }
    void Press(Vector2 at) { Events()->Fire(nullptr, OnHoldDownSteerWheelEventArgs::Create(at)); }
    void Release() { Events()->Fire(nullptr, OnLoosenSteerWheelEventArgs::Create()); }
    static EventService* Events() { return FrameworkServices::Get<EventService>(); }

    struct Action {
        // Kept as text because the two-decimal formatting is part of what is checked. The JSON
        // library throws when a number is read as a string, so a change of value type fails as
        // well.
        std::string times, x, y, hold;
        bool operator==(const Action&) const = default;
    };
    // Reads the whole file from the start on each call, so the results add up over a test; a file
    // that does not exist yet gives an empty list.
    std::vector<Action> Reported() {
        std::vector<Action> out;
        std::ifstream in(dir + "/attribution.jsonl");
        for (std::string line; std::getline(in, line);) {
            json j = json::parse(line);
            // Other records share the file and need not have these parameters, so they are skipped
            // before the parameters are read.
            if (j["call"] != "event" || j["event"] != "zuf_pri_progress_action") continue;
            const json& p = j["parameters"];
            out.push_back({p["action_times"], p["player_screen_x"], p["player_screen_y"], p["hold_time"]});
        }
        return out;
    }
    std::string dir;
};

}  // namespace

TEST_F(LevelPlayerOperationReportSystemTest, PressesCountOneTwoThreeAndReleasesRepeatTheCount) {
    LevelPlayerOperationReportSystem::Create();
    for (int i = 0; i < 3; ++i) {
        // A different x for each press (100, 101, 102) ties every press record to its own round.
        Press({100.0f + static_cast<float>(i), 250.5f});
        Frames(6);  // held for 6 frames: 0.1 s
        Release();
        Frames(2);
    }
    const std::vector<Action> expected = {
        {"1", "100.00", "250.50", "0.00"}, {"1", "0.00", "0.00", "0.10"},
        {"2", "101.00", "250.50", "0.00"}, {"2", "0.00", "0.00", "0.10"},
        {"3", "102.00", "250.50", "0.00"}, {"3", "0.00", "0.00", "0.10"},
    };
    EXPECT_EQ(Reported(), expected);

    // The next level attempt has a new system that counts from 1 again.
    systemManager->RemoveComponent(LevelPlayerOperationReportSystem::ClassId());
    Press({1, 1});
    Frames(2);  // delivered to nobody
    // Created after the two frames above, which use up the press that had no listener, so the new
    // system does not receive it late.
    auto* next = LevelPlayerOperationReportSystem::Create();
    Press({5, 6});
    Frames(2);
    EXPECT_EQ(next->ActionTimes(), 1);
    // Six records from the first system and one from the second; the press at {1, 1} left none.
    ASSERT_EQ(Reported().size(), 7u);
    EXPECT_EQ(Reported().back(), (Action{"1", "5.00", "6.00", "0.00"}));
}

TEST_F(LevelPlayerOperationReportSystemTest, AHoldDuringAPauseCountsTheRealTime) {
    LevelPlayerOperationReportSystem::Create();
    // Fire only queues the event: this press is handled in the first frame below and the release
    // in the 31st, so 30 frames of 1/60 s lie between them. A hold measured in scaled time would
    // come out as 0, since the scale is 0 in between.
    Press({0, 0});
    Frames(1);
    Time::SetTimeScale(0);
    Frames(29);  // the release is delivered 30 frames after the press: 0.5 s
    Release();
    Frames(1);
    Time::SetTimeScale(1);
    ASSERT_EQ(Reported().size(), 2u);
    EXPECT_EQ(Reported()[1].hold, "0.50");
}

TEST_F(LevelPlayerOperationReportSystemTest, AReleaseWithoutAPressReportsCountZeroAndDetachIsSafeTwice) {
    LevelPlayerOperationReportSystem::Create();
    Release();
    Frames(1);
    ASSERT_EQ(Reported().size(), 1u);
    // A release repeats the current count without raising it, and no press has raised it from 0
    // yet.
    EXPECT_EQ(Reported()[0].times, "0");
    systemManager->RemoveComponent(LevelPlayerOperationReportSystem::ClassId());
    systemManager->RemoveComponent(LevelPlayerOperationReportSystem::ClassId());
    Press({0, 0});
    Frames(1);
    // The press after the detach adds no record, so the handlers are really gone.
    EXPECT_EQ(Reported().size(), 1u);
}

}  // namespace level_player_operation_report_system_test
