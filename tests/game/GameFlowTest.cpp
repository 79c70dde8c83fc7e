#include <gtest/gtest.h>

#include "data/LevelTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "../platform/core/CoreTestSupport.h"
#include "data/GameDataSystem.h"
#include "flow/EvaluationFailNode.h"
#include "flow/EvaluationWinNode.h"
#include "flow/GameProcedure.h"
#include "flow/InGameNode.h"
#include "flow/LevelCarSystem.h"
#include "flow/LevelTimerSystem.h"
#include "flow/UnloadLevelNode.h"
#include "flow/WaitGameStartNode.h"
#include "game/GameMain.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/async/AsyncScheduler.h"
#include "platform/async/RoutineRunner.h"
#include "platform/async/UnobservedErrors.h"
#include "platform/core/Application.h"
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
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/AttributionAnalytics.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/tooling/Autopilot.h"
#include "platform/tween/Tweens.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/UIRenderer.h"
#include "runtime/Framework.h"
#include "runtime/SystemManager.h"
#include "runtime/events/OnCarCrashedEventArgs.h"
#include "runtime/events/OnCarEnterLevelCompleteAreaEventArgs.h"
#include "runtime/events/OnCarReleaseGuideCompleteEventArgs.h"
#include "runtime/events/OnCarTouchReleaseGuideAreaEventArgs.h"
#include "scene/SceneLoadSystem.h"
#include "ui/AppScoreForm.h"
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
#include "vehicle/VehicleLayers.h"

namespace game_flow_test {

using namespace hitch;

namespace {

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AsyncScheduler::CancelAll();  // nothing left over from an earlier test of this process
        // The analytics stand-ins write into the data folder of the run that made them.
        platform::SocialSdk::Install(nullptr);
        platform::AttributionAnalytics::Install(nullptr);
        unobserved.emplace(errors);
    }
    void TearDown() override { unobserved.reset(); }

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
    // Drives the game from here on as `--autopilot [mode]` does.
    static bool StartTheAutopilot(const std::string& mode = "drive") {
        platform::AppConfig config;
        config.extra = {"--autopilot", mode};
        return StartAutopilot(config);
    }
    template <class Node>
    static bool At() {
        return dynamic_cast<Node*>(GameProcedure::RunningNode()) != nullptr;
    }

    std::vector<std::string> errors;
    std::optional<platform::test::UnobservedErrors> unobserved;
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

namespace {

/// The hand's anchored position as the form's template lays it out.
platform::Vector2 TemplateHandPosition(const std::string& form) {
    std::ifstream in(platform::AssetDatabase::FilePath("Assets/Game/UI/Form/" + form + ".prefab"));
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::function<const nlohmann::json*(const nlohmann::json&)> find = [&](const nlohmann::json& n) {
        if (n.value("name", "") == "Hand") return &n;
        if (n.contains("children"))
            for (const auto& child : n["children"])
                if (const nlohmann::json* hit = find(child)) return hit;
        return static_cast<const nlohmann::json*>(nullptr);
    };
    const nlohmann::json* hand = find(doc["root"]);
    if (!hand) {
        ADD_FAILURE() << form << " has no Hand";
        return {};
    }
    const auto& p = (*hand)["transform"]["anchoredPosition"];
    return {p[0].get<float>(), p[1].get<float>()};
}

}  // namespace

// The guide takes the hand's place when it is first made; a form made before its canvas had the
// screen's size once took it from a 100-unit square and bobbed in the middle of the screen.
TEST_F(GameFlowTest, TheHoldGuidesHandBobsWhereItsFormLaysItOut) {
    platform::test::HeadlessApp app(FreshConfig());
    RegisterGameComponents();
    BuildStartScene();
    // The flow opens the guide without waiting for it once the level waits for the first touch.
    FirstLevelHoldGuideForm* guide = nullptr;
    ASSERT_TRUE(RunUntil(
        app,
        [&guide] {
            if (At<WaitGameStartNode>())
                guide = UIUtility::GetForm<FirstLevelHoldGuideForm>(FirstLevelHoldGuideForm::UniqueId());
            return guide != nullptr;
        },
        900));
    auto* hand = dynamic_cast<platform::RectTransform*>(guide->handRoot);
    ASSERT_NE(hand, nullptr);
    const platform::Vector2 laidOut = TemplateHandPosition("FirstLevelHoldGuideForm");
    // Over a stroke down and back (0.5 s each way) the hand keeps its column and moves 50 units down.
    float lowest = laidOut.y, highest = laidOut.y - 50;
    for (int frame = 0; frame < 70; ++frame) {
        app.Frames(1);
        const platform::Vector2 p = hand->AnchoredPosition();
        EXPECT_NEAR(p.x, laidOut.x, 0.01f) << "frame " << frame;
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    EXPECT_NEAR(lowest, laidOut.y - 50, 1.0f);
    EXPECT_NEAR(highest, laidOut.y, 1.0f);
    for (auto& e : errors) ADD_FAILURE() << e;
}

TEST_F(GameFlowTest, TheAutopilotsFirstTouchOnTheWheelStartsPlay) {
    platform::test::HeadlessApp app(FreshConfig());
    RegisterGameComponents();
    BuildStartScene();
    ASSERT_TRUE(StartTheAutopilot());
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

}  // namespace

TEST_F(GameFlowTest, TheFifthWinAsksForARatingBetweenTheLevels) {
    platform::test::HeadlessApp app(FreshConfig());
    RegisterGameComponents();
    BuildStartScene();
    ASSERT_TRUE(StartTheAutopilot());
    // Four levels won, before level 1 loads: its guide pole then stands open as on any later round.
    ASSERT_TRUE(RunUntil(
        app, [] { return GameDataSystem::Current() != nullptr; }, 900));
    GameDataSystem::Current()->Data().virtualLevel = 5;
    ASSERT_TRUE(RunUntil(
        app, [] { return At<WaitGameStartNode>(); }, 900));
    bool askedDuringPlay = false;
    ASSERT_TRUE(RunUntil(
        app,
        [&] {
            askedDuringPlay = askedDuringPlay || UIUtility::IsFormOpenedOrOpening(AppScoreForm::UniqueId());
            return UIUtility::IsFormOpened(VictoryForm::UniqueId());
        },
        4000));
    EXPECT_FALSE(askedDuringPlay);
    ASSERT_TRUE(RunUntil(
        app, [] { return UIUtility::IsFormOpened(AppScoreForm::UniqueId()); }, 600));
    EXPECT_FALSE(UIUtility::IsFormOpened(VictoryForm::UniqueId()));
    EXPECT_TRUE(At<EvaluationWinNode>()) << "the next level waits for the answer";
    EXPECT_EQ(GameDataSystem::Current()->Data().appScoreAskTimes, 1);
    EXPECT_EQ(GameDataSystem::Current()->Data().appScoreLastAskWins, 5);
    // The autopilot answers "later"; the next level follows and nothing asks again.
    ASSERT_TRUE(RunUntil(
        app, [] { return At<WaitGameStartNode>(); }, 900));
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(AppScoreForm::UniqueId()));
    EXPECT_FALSE(GameDataSystem::Current()->Data().appScoreRated);
    EXPECT_EQ(GameDataSystem::Current()->VirtualLevel(), 6);
}

TEST_F(GameFlowTest, TheAutopilotWinsLevelOneAndTheRewardIsCreditedAndSaved) {
    platform::test::HeadlessApp app(FreshConfig());
    RegisterGameComponents();
    BuildStartScene();
    ASSERT_TRUE(StartTheAutopilot());
    ASSERT_TRUE(RunUntil(
        app, [] { return At<InGameNode>(); }, 900));
    GuideWatch watch;
    const platform::EventSubscription guided = platform::Events()->Listen(
        OnCarReleaseGuideCompleteEventArgs::UniqueId(), {&watch, &GuideWatch::OnComplete});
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

    for (auto& e : errors) ADD_FAILURE() << e;
}

// The browser test's way to win: the autopilot only advises, and its touches are made for it a
// frame later than it would queue them itself. They alone feed the game, and they win.
TEST_F(GameFlowTest, AnAdvisingAutopilotQueuesNothingAndItsTouchesMadeLateWinLevelOne) {
    platform::test::HeadlessApp app(FreshConfig());
    RegisterGameComponents();
    BuildStartScene();
    ASSERT_TRUE(StartTheAutopilot("advise"));
    platform::Autopilot* autopilot = platform::Autopilot::Current();
    const int64_t queuedBefore = platform::Input::QueuedPointerEvents();
    std::vector<platform::PointerEvent> taken;
    int64_t made = 0;
    ASSERT_TRUE(RunUntil(
        app,
        [&] {
            for (const platform::PointerEvent& e : taken) platform::Input::QueuePointer(e);
            made += static_cast<int64_t>(taken.size());
            taken = autopilot->Advice();
            autopilot->ClearAdvice();
            return GameDataSystem::Current() && GameDataSystem::Current()->Level() == 2;
        },
        6000));
    EXPECT_EQ(autopilot->InjectedEvents(), 0);
    EXPECT_EQ(autopilot->AdviceDropped(), 0);
    EXPECT_GT(made, 10);
    EXPECT_EQ(platform::Input::QueuedPointerEvents() - queuedBefore, made);
    for (auto& e : errors) ADD_FAILURE() << e;
}

namespace {

// Where the truck stands when the release guide is touched and when a level is won.
struct RunWatch : platform::Trackable {
    std::vector<platform::Vector3> guideTouches;
    struct Win {
        std::string scene;
        platform::Bounds truck, area;
    };
    std::vector<Win> wins;
    int guideCompletions = 0;

    static platform::GameObject* Truck() { return platform::GameObject::Find("Truck_01"); }
    void OnGuideTouch(void*, platform::EventArgs&) {
        guideTouches.push_back(Truck()->GetTransform()->Position());
    }
    void OnGuideComplete(void*, platform::EventArgs&) { ++guideCompletions; }
    void OnEnterComplete(void*, platform::EventArgs&) {
        Win win{SceneLoadSystem::Current()->CurrentLevelScene(), {}, {}};
        // The truck's own solid colliders, not a trigger it carries.
        std::vector<platform::Collider*> colliders;
        Truck()->GetComponentsInChildren(colliders);
        bool first = true;
        for (platform::Collider* c : colliders) {
            if (c->IsTrigger() || c->GetGameObject()->Layer() != VehicleLayers::kVehicleLayer) continue;
            if (first)
                win.truck = c->GetBounds();
            else
                win.truck.Encapsulate(c->GetBounds());
            first = false;
        }
        win.area =
            platform::GameObject::Find("LevelComplete")->GetComponent<platform::Collider>()->GetBounds();
        wins.push_back(win);
    }
};

}  // namespace

// Levels 1 → 2 → 3 → 4 → 5 through the same pooled truck, with a fail and a retry on the first:
// every win comes with the truck in the parking spot, and the guide fires where it did before.
TEST_F(GameFlowTest, EveryWinOfAFiveLevelRunHappensInsideTheAreaAndTheRetryGuideFiresInPlace) {
    platform::test::HeadlessApp app(FreshConfig());
    RegisterGameComponents();
    BuildStartScene();
    ASSERT_TRUE(StartTheAutopilot());
    // First try of level 1: the guide fires, then the level is failed.
    ASSERT_TRUE(RunUntil(
        app, [] { return At<InGameNode>(); }, 900));
    RunWatch watch;
    platform::EventService* events = platform::Events();
    const platform::EventSubscription subscriptions[] = {
        events->Listen(OnCarTouchReleaseGuideAreaEventArgs::UniqueId(), {&watch, &RunWatch::OnGuideTouch}),
        events->Listen(OnCarEnterLevelCompleteAreaEventArgs::UniqueId(),
                       {&watch, &RunWatch::OnEnterComplete}),
        events->Listen(OnCarReleaseGuideCompleteEventArgs::UniqueId(), {&watch, &RunWatch::OnGuideComplete}),
    };
    ASSERT_TRUE(RunUntil(
        app, [&] { return watch.guideTouches.size() == 1; }, 3000));
    ASSERT_TRUE(RunUntil(
        app, [&] { return watch.guideCompletions == 1; }, 600))
        << "the wheel is let go";
    events->Fire(nullptr, OnCarCrashedEventArgs::Create());
    ASSERT_TRUE(RunUntil(
        app, [] { return At<EvaluationFailNode>(); }, 60));
    ASSERT_TRUE(RunUntil(
        app, [] { return At<WaitGameStartNode>(); }, 1500))
        << "retry: " << (errors.empty() ? NodeName() : errors.front());
    EXPECT_EQ(SceneLoadSystem::Current()->CurrentLevelScene(), "LevelScene/1");

    for (const char* expected :
         {"LevelScene/1", "LevelScene/2", "LevelScene/3", "LevelScene/4", "LevelScene/5"}) {
        ASSERT_TRUE(RunUntil(
            app, [] { return At<WaitGameStartNode>(); }, 1500))
            << expected;
        EXPECT_EQ(SceneLoadSystem::Current()->CurrentLevelScene(), expected);
        ASSERT_TRUE(RunUntil(
            app, [] { return At<EvaluationWinNode>(); }, 9000))
            << expected;
        ASSERT_TRUE(RunUntil(
            app, [] { return At<UnloadLevelNode>(); }, 1200))
            << expected;
    }
    ASSERT_EQ(watch.guideTouches.size(), 2u) << "the guide belongs to the first level's first round";
    EXPECT_LT((watch.guideTouches[1] - watch.guideTouches[0]).magnitude(), 0.5f)
        << "first try at z " << watch.guideTouches[0].z << ", retry at z " << watch.guideTouches[1].z;
    ASSERT_EQ(watch.wins.size(), 5u);
    for (const RunWatch::Win& win : watch.wins) {
        // The event reaches us a frame after the contact: a few centimetres at parking speed.
        platform::Bounds reach = win.truck;
        reach.Expand(0.2f);
        EXPECT_TRUE(reach.Intersects(win.area))
            << win.scene << ": truck up to z " << win.truck.max().z << ", area from z " << win.area.min().z;
    }
    for (auto& e : errors) ADD_FAILURE() << e;
}

TEST_F(GameFlowTest, ACrashingDriveFailsTheLevelAndRetryLoadsItAgain) {
    platform::test::HeadlessApp app(FreshConfig());
    RegisterGameComponents();
    BuildStartScene();
    ASSERT_TRUE(StartTheAutopilot("crash"));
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

TEST_F(GameFlowTest, EveryLevelTwiceBackToBackLeavesNothingBehind) {
    platform::test::HeadlessApp app(FreshConfig());
    RegisterGameComponents();
    // Drawn as the game draws, on the null device, whose handles stand for the GL objects (an
    // off-screen GL run takes minutes). The UI renderer skips a device without pixels, so the
    // count covers the level, vehicle and camera side.
    platform::RenderSystem render(app.App(), platform::RenderBackend::Null);
    platform::UIRenderer uiRenderer(render);
    BuildStartScene();
    ASSERT_TRUE(StartTheAutopilot());
    Census second, last;
    // The census at level 2 after a fail on it, once every level has been played (what the
    // levels share, such as their props' meshes and textures, is loaded by then), and again
    // whole rounds of the level table later (one win per two attempts): the same place.
    int secondAttempt = 0, lastAttempt = 0;  // known once the level table has loaded
    for (int attempt = 1; lastAttempt == 0 || attempt <= lastAttempt; ++attempt) {
        // Wins and fails alternate.
        platform::Autopilot::Settings settings = platform::Autopilot::Current()->GetSettings();
        settings.mode = attempt % 2 ? platform::Autopilot::Mode::Drive : platform::Autopilot::Mode::Crash;
        platform::Autopilot::Current()->Configure(settings);
        ASSERT_TRUE(RunUntil(
            app, [] { return At<WaitGameStartNode>(); }, 1500))
            << "attempt " << attempt;
        // The rating form would first be made at the fifth win, between the two counts.
        if (attempt == 1) GameDataSystem::Current()->Data().appScoreRated = true;
        if (lastAttempt == 0) {
            const int levels = LevelTable::MaxId();
            ASSERT_GT(levels, 0);
            secondAttempt = 3 + 2 * levels;
            lastAttempt = secondAttempt + 2 * levels * ((8 + levels - 1) / levels);
        }
        // At both censuses the game stands at the same place: level 2 loaded again after a fail
        // on it, with every form made once. What the camera has seen
        // decides which meshes have reached the device, so the place must be the same.
        if (attempt == secondAttempt) second = TakeCensus();
        if (attempt == lastAttempt) {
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

namespace {

struct WrittenEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;  // in the order written
    bool operator==(const WrittenEvent&) const = default;
};

// The events an analytics stand-in has written, in order.
std::vector<WrittenEvent> ReadEvents(const std::string& file) {
    std::vector<WrittenEvent> events;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const nlohmann::ordered_json j = nlohmann::ordered_json::parse(line);
        if (j.value("call", "") != "event") continue;
        WrittenEvent e{j.value("event", ""), {}};
        for (const auto& [key, value] : j.at("parameters").items()) e.parameters.emplace_back(key, value);
        events.push_back(std::move(e));
    }
    return events;
}

// An expected parameter value: the text itself, or a pattern it must match.
struct Value {
    std::string text;
    bool pattern = false;
    bool Matches(const std::string& v) const {
        return pattern ? std::regex_match(v, std::regex(text)) : v == text;
    }
};
Value Is(std::string text) {
    return {std::move(text), false};
}
const Value kWhole{"\\d+", true};
const Value kTwoDecimals{"-?\\d+\\.\\d\\d", true};

struct ExpectedEvent {
    std::string name;
    int level, games;  // the defaults that change over the run
    std::vector<std::pair<std::string, Value>> extra;
};

float Number(const WrittenEvent& e, const std::string& key) {
    for (const auto& [k, v] : e.parameters)
        if (k == key) return std::stof(v);
    return NAN;
}

}  // namespace

TEST_F(GameFlowTest, AWinAndAFailWriteEveryEventWithItsParametersInOrder) {
    const platform::AppConfig appConfig = FreshConfig();
    platform::test::HeadlessApp app(appConfig);
    RegisterGameComponents();
    BuildStartScene();
    ASSERT_TRUE(StartTheAutopilot());
    // Level 1 driven to a win, then level 2 into a wall to a fail, then its retry loaded.
    ASSERT_TRUE(RunUntil(
        app, [] { return At<EvaluationWinNode>(); }, 4000));
    const int winSeconds = static_cast<int>(std::lround(LevelTimerSystem::Current()->RealRacingSeconds()));
    const platform::Vector3 winAt = platform::GameObject::Find("Truck_01")->GetTransform()->Position();
    ASSERT_TRUE(RunUntil(
        app, [] { return At<UnloadLevelNode>(); }, 1200));
    platform::Autopilot::Settings settings = platform::Autopilot::Current()->GetSettings();
    settings.mode = platform::Autopilot::Mode::Crash;
    platform::Autopilot::Current()->Configure(settings);
    ASSERT_TRUE(RunUntil(
        app, [] { return At<EvaluationFailNode>(); }, 6000));
    const int failSeconds = static_cast<int>(std::lround(LevelTimerSystem::Current()->RealRacingSeconds()));
    const platform::Vector3 failAt = platform::GameObject::Find("Truck_01")->GetTransform()->Position();
    ASSERT_TRUE(RunUntil(
        app, [] { return At<WaitGameStartNode>(); }, 1500));

    const std::vector<WrittenEvent> events = ReadEvents(appConfig.dataDir + "/analytics_attribution.jsonl");
    EXPECT_EQ(ReadEvents(appConfig.dataDir + "/analytics_social.jsonl"), events)
        << "both SDKs get the same events";

    // Headless frames are simulated at a fixed rate, which the level's average reports.
    const Value fps = Is(std::to_string(std::lround(1 / platform::AppConfig().frameTime)));
    const std::vector<std::pair<std::string, Value>> position = {
        {"player_road_x", kTwoDecimals}, {"player_road_y", kTwoDecimals}, {"player_road_z", kTwoDecimals}};
    auto result = [&](int seconds, const char* state) {
        std::vector<std::pair<std::string, Value>> p = {{"level_fps", fps},
                                                        {"level_gameslength", Is(std::to_string(seconds))}};
        p.insert(p.end(), position.begin(), position.end());
        p.emplace_back("level_state", Is(state));
        if (std::string(state) == "fail") p.emplace_back("fail_reason", Is("crash"));  // three hearts lost
        return p;
    };
    const std::vector<ExpectedEvent> expected = {
        {"zuf_pub_progress_res", 1, 0, {}},  // the first launch ever
        {"zuf_pub_progress_levelloading", 1, 1, {{"loadtime", kWhole}}},
        {"zuf_pub_progress_start", 1, 1, {}},
        {"zuf_pub_progress_result", 1, 1, result(winSeconds, "victory")},
        {"zuf_pub_progress_finish",
         1,
         1,
         {{"state", Is("victory")}, {"level_coin", Is("60")}, {"sum_coin", Is("60")}}},
        {"zuf_pub_progress_levelloading", 2, 2, {{"loadtime", kWhole}}},
        {"zuf_pub_progress_start", 2, 2, {}},
        {"zuf_pri_progress_hit", 2, 2, position},  // one per heart lost
        {"zuf_pri_progress_hit", 2, 2, position},
        {"zuf_pri_progress_hit", 2, 2, position},
        {"zuf_pub_progress_result", 2, 2, result(failSeconds, "fail")},
        {"zuf_pub_progress_finish",
         2,
         2,
         {{"state", Is("fail")}, {"level_coin", Is("0")}, {"sum_coin", Is("60")}}},
        {"zuf_pub_progress_levelloading", 2, 3, {{"loadtime", kWhole}}},
    };

    // Every event starts with the defaults; the play time in them only grows.
    int gameSeconds = 0;
    auto check = [&](const WrittenEvent& e, const ExpectedEvent& x) {
        std::vector<std::pair<std::string, Value>> all = {
            {"version", Is(platform::Application::Version())},
            {"device_id", Is(platform::Application::DeviceUniqueIdentifier())},
            {"total_gameslength", kWhole},
            {"level", Is(std::to_string(x.level))},
            {"games", Is(std::to_string(x.games))},
            {"total_logintimes", Is("1")}};
        all.insert(all.end(), x.extra.begin(), x.extra.end());
        EXPECT_EQ(e.name, x.name);
        ASSERT_EQ(e.parameters.size(), all.size());
        for (size_t k = 0; k < all.size(); ++k) {
            EXPECT_EQ(e.parameters[k].first, all[k].first);
            EXPECT_TRUE(all[k].second.Matches(e.parameters[k].second))
                << all[k].first << " = " << e.parameters[k].second;
        }
        const int total = std::stoi(e.parameters[2].second);
        EXPECT_GE(total, gameSeconds);
        gameSeconds = total;
    };
    // Wheel presses and releases come between the others, numbered per level: press n with
    // the touch point and no hold time, then release n at 0, 0 with the time held. A wheel
    // still held when the level ends has no release: the closing form drops the finger.
    std::vector<WrittenEvent> progress;
    int presses = 0, pressed = 0;
    bool held = false;
    for (const WrittenEvent& e : events) {
        SCOPED_TRACE("event " + std::to_string(&e - events.data()) + ": " + e.name);
        if (e.name != "zuf_pri_progress_action") {
            ASSERT_LT(progress.size(), expected.size());
            check(e, expected[progress.size()]);
            if (e.name == "zuf_pub_progress_levelloading") pressed = 0, held = false;
            progress.push_back(e);
            if (HasFailure()) return;  // the first wrong event tells enough
            continue;
        }
        ASSERT_FALSE(progress.empty());
        const bool press = !held;
        check(e, {"zuf_pri_progress_action",
                  expected[progress.size() - 1].level,
                  expected[progress.size() - 1].games,
                  {{"action_times", Is(std::to_string(press ? pressed + 1 : pressed))},
                   {"player_screen_x", press ? kTwoDecimals : Is("0.00")},
                   {"player_screen_y", press ? kTwoDecimals : Is("0.00")},
                   {"hold_time", press ? Is("0.00") : kTwoDecimals}}});
        if (press) ++presses, ++pressed;
        held = press;
        if (HasFailure()) return;
    }
    EXPECT_GT(presses, 2);
    // The results carry where the truck was when the level ended (it creeps on a little after).
    ASSERT_EQ(progress.size(), expected.size());
    for (auto [i, at] : {std::pair{3, winAt}, std::pair{10, failAt}}) {
        EXPECT_NEAR(Number(progress[i], "player_road_x"), at.x, 0.3f);
        EXPECT_NEAR(Number(progress[i], "player_road_y"), at.y, 0.3f);
        EXPECT_NEAR(Number(progress[i], "player_road_z"), at.z, 0.3f);
    }
    for (auto& e : errors) ADD_FAILURE() << e;
}

}  // namespace game_flow_test
