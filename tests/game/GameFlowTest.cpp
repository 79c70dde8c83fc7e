#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../platform/core/CoreTestSupport.h"
#include "data/GameDataSystem.h"
#include "flow/EvaluationFailNode.h"
#include "flow/EvaluationWinNode.h"
#include "flow/GameProcedure.h"
#include "flow/InGameNode.h"
#include "flow/LevelCarSystem.h"
#include "flow/UnloadLevelNode.h"
#include "flow/WaitGameStartNode.h"
#include "game/GameMain.h"
#include "platform/async/AsyncScheduler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeName.h"
#include "platform/framework/EventService.h"
#include "platform/sdk/AttributionAnalytics.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/tooling/Autopilot.h"
#include "runtime/Framework.h"
#include "runtime/events/OnCarReleaseGuideCompleteEventArgs.h"
#include "scene/SceneLoadSystem.h"
#include "ui/BattleForm.h"
#include "ui/CommonForm.h"
#include "ui/FailForm.h"
#include "ui/FirstLevelHoldGuideForm.h"
#include "ui/HomeForm.h"
#include "ui/LoadingForm.h"
#include "ui/UIUtility.h"
#include "ui/VictoryForm.h"
#include "vehicle/CarEntity.h"
#include "vehicle/CarHealth.h"

using namespace hitch;

namespace {

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The analytics stand-ins write into the data folder of the run that made them.
        platform::SocialSdk::Install(nullptr);
        platform::AttributionAnalytics::Install(nullptr);
        previous = platform::AsyncScheduler::SetUnobservedHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                errors.emplace_back(ex.what());
            }
        });
    }
    void TearDown() override { platform::AsyncScheduler::SetUnobservedHandler(previous); }

    std::string NodeName() const {
        ProcedureNodeBase* n = GameProcedure::RunningNode();
        return n ? platform::DemangledName(typeid(*n)) : "none";
    }

    // Runs frames until `predicate` holds (or an unobserved error appears); false on time-out.
    template <class P>
    bool RunUntil(platform::test::HeadlessApp& app, P predicate, int frames) {
        for (int i = 0; i < frames && !predicate() && errors.empty(); ++i) app.Frames(1);
        return predicate();
    }
    // A fresh data folder per test (saves from earlier runs would change the level), and the
    // editor's plain-text save so the test can read it.
    static platform::AppConfig FreshConfig() {
        platform::AppConfig config;
        config.dataDir = platform::test::UniqueTempDir("hitch-play");
        std::filesystem::remove_all(config.dataDir);
        std::filesystem::create_directories(config.dataDir);
        config.editor = true;
        return config;
    }
    template <class Node>
    static bool At() {
        return dynamic_cast<Node*>(GameProcedure::RunningNode()) != nullptr;
    }

    std::vector<std::string> errors;
    platform::AsyncScheduler::UnobservedHandler previous;
};

}  // namespace

TEST_F(GameFlowTest, StartUpReachesTheFirstLevel) {
    platform::test::HeadlessApp app(FreshConfig());
    RegisterGameComponents();
    BuildStartScene();
    for (int i = 0;
         i < 600 && !dynamic_cast<WaitGameStartNode*>(GameProcedure::RunningNode()) && errors.empty(); ++i)
        app.Frames(1);
    for (auto& e : errors) ADD_FAILURE() << e;
    EXPECT_EQ(NodeName(), "hitch::WaitGameStartNode");
}

TEST_F(GameFlowTest, TheAutopilotsFirstTouchOnTheWheelStartsPlay) {
    platform::test::HeadlessApp app(FreshConfig());
    RegisterGameComponents();
    BuildStartScene();
    platform::AppConfig config;
    config.extra = {"--autopilot"};
    ASSERT_TRUE(StartAutopilot(config));
    auto waitFor = [&](auto predicate, int frames) {
        for (int i = 0; i < frames && !predicate() && errors.empty(); ++i) app.Frames(1);
        return predicate();
    };
    ASSERT_TRUE(waitFor(
        [] { return dynamic_cast<WaitGameStartNode*>(GameProcedure::RunningNode()) != nullptr; }, 600));
    EXPECT_TRUE(UIUtility::IsFormOpenedOrOpening(FirstLevelHoldGuideForm::UniqueId()));
    EXPECT_TRUE(UIUtility::IsFormOpened(BattleForm::UniqueId()));
    EXPECT_FALSE(UIUtility::IsFormOpened(LoadingForm::UniqueId()));
    ASSERT_TRUE(
        waitFor([] { return dynamic_cast<InGameNode*>(GameProcedure::RunningNode()) != nullptr; }, 300));
    EXPECT_FALSE(UIUtility::IsFormOpened(HomeForm::UniqueId()));
    EXPECT_FALSE(UIUtility::IsFormOpened(CommonForm::UniqueId()));
    // The hold guide fades out and closes itself once the wheel is held.
    EXPECT_TRUE(
        waitFor([] { return !UIUtility::IsFormOpenedOrOpening(FirstLevelHoldGuideForm::UniqueId()); }, 120));
    const platform::Vector3 start = platform::GameObject::Find("Truck_01")->GetTransform()->Position();
    app.Frames(30);
    const platform::Vector3 now = platform::GameObject::Find("Truck_01")->GetTransform()->Position();
    EXPECT_GT(now.z - start.z, 0.5f) << "the held wheel drives the truck forward";
    for (auto& e : errors) ADD_FAILURE() << e;
}

namespace {

// Counts the guide-complete events as a player's observer would.
struct GuideWatch : platform::Trackable {
    int completions = 0;
    void OnComplete(void*, platform::EventArgs&) { ++completions; }
};

std::vector<std::string> EventNames(const std::string& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const nlohmann::json j = nlohmann::json::parse(line);
        if (j.value("call", "") == "event") names.push_back(j.value("event", ""));
    }
    return names;
}

}  // namespace

TEST_F(GameFlowTest, TheAutopilotWinsLevelOneAndTheRewardIsCreditedAndSaved) {
    const platform::AppConfig appConfig = FreshConfig();
    platform::test::HeadlessApp app(appConfig);
    RegisterGameComponents();
    BuildStartScene();
    platform::AppConfig config;
    config.extra = {"--autopilot"};
    StartAutopilot(config);
    ASSERT_TRUE(RunUntil(
        app, [] { return At<InGameNode>(); }, 900));
    GuideWatch watch;
    Framework::EventService()->Subscribe(OnCarReleaseGuideCompleteEventArgs::UniqueId(),
                                         {&watch, &GuideWatch::OnComplete});
    bool froze = false;
    ASSERT_TRUE(RunUntil(
        app,
        [&] {
            froze = froze || platform::Time::TimeScale() == 0;
            return At<EvaluationWinNode>();
        },
        3000));
    EXPECT_TRUE(froze) << "the release guide froze time until the wheel was let go";
    EXPECT_EQ(watch.completions, 1);
    EXPECT_EQ(platform::Time::TimeScale(), 1);
    const int coins = GameDataSystem::Current()->Coin();
    ASSERT_TRUE(RunUntil(
        app, [] { return UIUtility::IsFormOpened(VictoryForm::UniqueId()); }, 400));
    EXPECT_EQ(GameDataSystem::Current()->Level(), 1)
        << "the level advances only after the coins are collected";
    ASSERT_TRUE(RunUntil(
        app, [] { return At<UnloadLevelNode>(); }, 600));
    EXPECT_EQ(GameDataSystem::Current()->Coin(), coins + 60);
    EXPECT_EQ(GameDataSystem::Current()->Level(), 2);
    EXPECT_EQ(GameDataSystem::Current()->VirtualLevel(), 2);
    ASSERT_TRUE(RunUntil(
        app, [] { return At<WaitGameStartNode>(); }, 900));
    EXPECT_EQ(SceneLoadSystem::Current()->CurrentLevelScene(), "LevelScene/2");

    app.App().SetFocus(false);  // the player leaves: the record is written
    app.Frames(2);
    std::ifstream save(GameDataSystem::Current()->SaveFilePath());
    ASSERT_TRUE(save.good());
    const std::string text((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
    const nlohmann::json record = nlohmann::json::parse(text);
    EXPECT_EQ(record.value("level", 0), 2);
    EXPECT_EQ(record.value("virtualLevel", 0), 2);
    EXPECT_EQ(record.value("coin", 0), coins + 60);

    // One level's analytics, in the order a level produces them.
    const std::vector<std::string> names = EventNames(appConfig.dataDir + "/analytics_social.jsonl");
    const std::vector<std::string> expected = {
        "zuf_pub_progress_levelloading", "zuf_pub_progress_start",  "zuf_pri_progress_action",
        "zuf_pub_progress_result",       "zuf_pub_progress_finish", "zuf_pub_progress_levelloading"};
    size_t at = 0;
    for (const std::string& n : names)
        if (at < expected.size() && n == expected[at]) ++at;
    EXPECT_EQ(at, expected.size()) << "analytics out of order";
    Framework::EventService()->Unsubscribe(OnCarReleaseGuideCompleteEventArgs::UniqueId(),
                                           {&watch, &GuideWatch::OnComplete});
    for (auto& e : errors) ADD_FAILURE() << e;
}

TEST_F(GameFlowTest, ACrashingDriveFailsTheLevelAndRetryLoadsItAgain) {
    platform::test::HeadlessApp app(FreshConfig());
    RegisterGameComponents();
    BuildStartScene();
    platform::AppConfig config;
    config.extra = {"--autopilot", "crash"};
    StartAutopilot(config);
    ASSERT_TRUE(RunUntil(
        app, [] { return At<InGameNode>(); }, 900));
    ASSERT_TRUE(RunUntil(
        app, [] { return At<EvaluationFailNode>(); }, 6000))
        << "three hard hits crash the truck";
    ASSERT_TRUE(RunUntil(
        app, [] { return UIUtility::IsFormOpened(FailForm::UniqueId()); }, 600));
    EXPECT_FALSE(UIUtility::IsFormOpened(BattleForm::UniqueId()));
    ASSERT_TRUE(RunUntil(
        app, [] { return At<WaitGameStartNode>(); }, 1500))
        << "retry loads the level again";
    EXPECT_EQ(GameDataSystem::Current()->Level(), 1);
    EXPECT_EQ(SceneLoadSystem::Current()->CurrentLevelScene(), "LevelScene/1");
    ASSERT_TRUE(RunUntil(
        app, [] { return At<InGameNode>(); }, 300));
    CarHealth* health = LevelCarSystem::Current()->CarEntity()->GetComponent<CarHealth>(CarHealth::ClassId());
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->Hp(), 3) << "a retry starts with full hearts";
    for (auto& e : errors) ADD_FAILURE() << e;
}
