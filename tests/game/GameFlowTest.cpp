#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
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
#include "platform/async/RoutineRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeName.h"
#include "platform/framework/EntityService.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FormService.h"
#include "platform/framework/FrameworkServices.h"
#include "platform/framework/ReferencePool.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/AttributionAnalytics.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/tooling/Autopilot.h"
#include "platform/tween/Tweens.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/UIRenderer.h"
#include "runtime/Framework.h"
#include "runtime/SystemManager.h"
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
        platform::AsyncScheduler::CancelAll();  // nothing left over from an earlier test of this process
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

TEST_F(GameFlowTest, StartUpCountsTheLoadingFormUpAndReachesTheFirstLevel) {
    platform::test::HeadlessApp app(FreshConfig());
    RegisterGameComponents();
    BuildStartScene();
    // The form is pooled: the instance outlives its closing, so it can be watched to the end.
    platform::Ref<LoadingForm> form;
    std::vector<int> asked;  // each new percentage the form was asked for, frame by frame
    bool closed = false;
    ASSERT_TRUE(RunUntil(
        app,
        [&] {
            if (!form) form = UIUtility::GetForm<LoadingForm>(LoadingForm::UniqueId());
            if (form && (asked.empty() || asked.back() != form->TargetProgress()))
                asked.push_back(form->TargetProgress());
            closed = form && !UIUtility::IsFormOpenedOrOpening(LoadingForm::UniqueId());
            return At<WaitGameStartNode>();
        },
        600));
    EXPECT_EQ(asked, (std::vector<int>{0, 15, 30, 40, 50, 70, 100}));
    EXPECT_TRUE(closed);
    app.Frames(30);  // the last count-up runs its 0.3 s
    ASSERT_TRUE(form);
    EXPECT_EQ(form->CurrentProgress(), 100);
    EXPECT_EQ(form->progressText->GetText(), "100%");
    for (auto& e : errors) ADD_FAILURE() << e;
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

namespace {

struct Census {
    std::map<std::string, int> names;
    std::map<std::string, std::pair<int, int>> pooled;  // type → in use, in the free list
    platform::DeviceResourceCounts device;
    int objects = 0, bodies = 0, entities = 0, forms = 0, systems = 0, waits = 0, routines = 0, tweens = 0;
    long residentKb = 0;
    bool operator==(const Census& o) const {
        return objects == o.objects && bodies == o.bodies && entities == o.entities && forms == o.forms &&
               systems == o.systems && waits == o.waits && routines == o.routines && tweens == o.tweens &&
               device == o.device;
    }
};

void CountBodies(platform::Transform* t, int& bodies, std::map<std::string, int>& names) {
    if (t->GetGameObject()->GetComponent<platform::Rigidbody>()) ++bodies;
    ++names[t->GetGameObject()->Name()];
    for (platform::Transform* child : t->Children()) CountBodies(child, bodies, names);
}

Census TakeCensus() {
    Census c;
    std::vector<platform::GameObject*> roots;
    for (int i = 0; i < platform::SceneManager::SceneCount(); ++i) {
        platform::Scene* scene = platform::SceneManager::GetSceneAt(i);
        c.objects += scene->ObjectCount();
        scene->GetRootGameObjects(roots);
        for (platform::GameObject* root : roots) CountBodies(root->GetTransform(), c.bodies, c.names);
    }
    c.entities = Framework::EntityService()->EntityCount();
    std::vector<platform::UIForm*> forms;
    platform::FrameworkServices::Get<platform::FormService>()->GetAllLoadedUIForms(forms);
    c.forms = static_cast<int>(forms.size());
    c.systems = SystemManager::Current()->LinkedComponentCount();
    c.waits = platform::AsyncScheduler::WaitingCount();
    c.routines = platform::RoutineRunner::RunningCount();
    c.tweens = platform::Tweens::ActiveCount();
    std::vector<const platform::ReferenceCollection*> pools;
    platform::ReferencePool::GetAllCollections(pools);
    for (const platform::ReferenceCollection* pool : pools)
        c.pooled[pool->TypeName()] = {pool->UsingCount(), pool->UnusedCount()};
    c.device = platform::RenderDevice::Current()->LiveResources();
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    c.residentKb = resident * 4;
    return c;
}

}  // namespace

TEST_F(GameFlowTest, TwentyLevelsBackToBackLeaveNothingBehind) {
    platform::test::HeadlessApp app(FreshConfig());
    RegisterGameComponents();
    // Drawn as the game draws, on the null device, whose handles stand for the GL objects.
    platform::RenderSystem render(app.App(), platform::RenderBackend::Null);
    platform::UIRenderer uiRenderer(render);
    BuildStartScene();
    platform::AppConfig config;
    config.extra = {"--autopilot"};
    StartAutopilot(config);
    Census second, last;
    for (int attempt = 1; attempt <= 21; ++attempt) {
        // Wins and fails alternate.
        platform::Autopilot::Settings settings = platform::Autopilot::Current()->GetSettings();
        settings.mode = attempt % 2 ? platform::Autopilot::Mode::Drive : platform::Autopilot::Mode::Crash;
        platform::Autopilot::Current()->Configure(settings);
        ASSERT_TRUE(RunUntil(
            app, [] { return At<WaitGameStartNode>(); }, 1500))
            << "attempt " << attempt;
        // After 2 levels (a win, a fail) and after 20, the game stands at the same place: level 2
        // loaded again after a fail on it, with every form made once. What the camera has seen
        // decides which meshes have reached the device, so the place must be the same.
        if (attempt == 3) second = TakeCensus();
        if (attempt == 21) {
            last = TakeCensus();
            break;
        }
        ASSERT_TRUE(RunUntil(
            app, [] { return At<InGameNode>(); }, 600))
            << "attempt " << attempt;
        ASSERT_TRUE(RunUntil(
            app, [] { return At<UnloadLevelNode>(); }, 9000))
            << "attempt " << attempt;
    }
    EXPECT_TRUE(second == last) << "objects " << second.objects << " → " << last.objects << ", bodies "
                                << second.bodies << " → " << last.bodies << ", entities " << second.entities
                                << " → " << last.entities << ", forms " << second.forms << " → " << last.forms
                                << ", systems " << second.systems << " → " << last.systems << ", waits "
                                << second.waits << " → " << last.waits << ", routines " << second.routines
                                << " → " << last.routines << ", tweens " << second.tweens << " → "
                                << last.tweens << ", meshes " << second.device.meshes << " → "
                                << last.device.meshes << ", textures " << second.device.textures << " → "
                                << last.device.textures << ", programs " << second.device.programs << " → "
                                << last.device.programs << ", targets " << second.device.targets << " → "
                                << last.device.targets;
    for (auto& [name, n] : last.names)
        if (second.names[name] != n) ADD_FAILURE() << name << ": " << second.names[name] << " → " << n;
    for (auto& [type, n] : last.pooled)
        if (second.pooled[type] != n)
            ADD_FAILURE() << type << " in use, free: " << second.pooled[type].first << ", "
                          << second.pooled[type].second << " → " << n.first << ", " << n.second;
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LE(last.residentKb - second.residentKb, 2048) << "resident memory grew";
#endif
    for (auto& e : errors) ADD_FAILURE() << e;
}
