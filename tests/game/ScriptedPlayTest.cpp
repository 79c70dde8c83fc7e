// Play tests driven by a scripted finger on the screen, the way a player plays: no autopilot.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../platform/core/CoreTestSupport.h"
#include "data/GameDataSystem.h"
#include "flow/EvaluationFailNode.h"
#include "flow/GameProcedure.h"
#include "flow/InGameNode.h"
#include "flow/LevelCarSystem.h"
#include "flow/WaitGameStartNode.h"
#include "game/GameMain.h"
#include "platform/async/AsyncScheduler.h"
#include "platform/async/UnobservedErrors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/framework/EventService.h"
#include "platform/framework/Trackable.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/AttributionAnalytics.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RectTransformUtility.h"
#include "runtime/Framework.h"
#include "runtime/events/OnCarCrashedEventArgs.h"
#include "runtime/events/OnCarReleaseGuideCompleteEventArgs.h"
#include "ui/BattleForm.h"
#include "ui/FailForm.h"
#include "ui/SteerWheel.h"
#include "ui/UIUtility.h"
#include "vehicle/CarEntity.h"
#include "vehicle/CarHealth.h"

namespace scripted_play_test {

using namespace hitch;

namespace {

// Level 1's release-guide area begins 20.5 m up the road; the truck's nose is some 3 m ahead of
// its origin, and a released wheel brakes the truck to a stop within a few metres.
constexpr float kLetGoAtZ = 15;  // m

// Counts game events of one class and keeps the last crash reason.
struct Watch : platform::Trackable {
    int crashes = 0, guideCompletions = 0;
    CarCrashReason reason = CarCrashReason::HitPoints;
    void OnCrash(void*, platform::EventArgs& e) {
        ++crashes;
        reason = static_cast<OnCarCrashedEventArgs&>(e).Reason();
    }
    void OnGuide(void*, platform::EventArgs&) { ++guideCompletions; }
    platform::EventSubscription crashed =
        platform::Events()->Listen(OnCarCrashedEventArgs::UniqueId(), {this, &Watch::OnCrash});
    platform::EventSubscription guided =
        platform::Events()->Listen(OnCarReleaseGuideCompleteEventArgs::UniqueId(), {this, &Watch::OnGuide});
};

class ScriptedPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AsyncScheduler::CancelAll();
        platform::SocialSdk::Install(nullptr);
        platform::AttributionAnalytics::Install(nullptr);
        platform::Input::Reset();
        unobserved.emplace(errors);
    }
    void TearDown() override {
        for (auto& e : errors) ADD_FAILURE() << e;
        unobserved.reset();
    }

    // A fresh data folder with the editor's plain-text save; `level` > 1 starts there.
    static platform::AppConfig Config(int level = 1) {
        platform::AppConfig config;
        config.dataDir = platform::test::UniqueTempDir("hitch-scripted-play");
        std::filesystem::remove_all(config.dataDir);
        std::filesystem::create_directories(config.dataDir);
        config.editor = true;
        if (level > 1)
            std::ofstream(config.dataDir + "/save.dat")
                << "{\"level\": " << level << ", \"virtualLevel\": " << level << "}";
        return config;
    }
    template <class P>
    bool RunUntil(platform::test::HeadlessApp& app, P predicate, int frames) {
        for (int i = 0; i < frames && !predicate() && errors.empty(); ++i) app.Frames(1);
        return predicate();
    }
    template <class Node>
    static bool At() {
        return dynamic_cast<Node*>(GameProcedure::RunningNode()) != nullptr;
    }
    // Where a UI object's rectangle lies on the screen, in pixels.
    static platform::Rect ScreenRect(platform::Transform* t) {
        auto* rt = dynamic_cast<platform::RectTransform*>(t);
        auto* canvas = t->GetGameObject()->GetComponentInParent<platform::Canvas>();
        platform::Camera* cam = canvas ? canvas->EventCamera() : nullptr;
        const platform::Rect r = rt->GetRect();
        const platform::Vector2 a = platform::RectTransformUtility::WorldToScreenPoint(
            cam, rt->TransformPoint({r.xMin(), r.yMin(), 0}));
        const platform::Vector2 b = platform::RectTransformUtility::WorldToScreenPoint(
            cam, rt->TransformPoint({r.xMax(), r.yMax(), 0}));
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    static void Finger(platform::PointerEventType type, platform::Vector2 at) {
        platform::Input::QueuePointer({type, 1, at});
    }
    static platform::Vector3 TruckPosition() {
        return LevelCarSystem::Current()->CarEntity()->Rigidbody()->Position();
    }
    // Starts the game, waits for the level, and puts the finger down on the wheel's middle to
    // play; the finger stays down. `wheel` is where the wheel takes touches.
    bool PressTheWheelToPlay(platform::test::HeadlessApp& app, platform::Rect& wheel) {
        RegisterGameComponents();
        BuildStartScene();
        if (!RunUntil(
                app,
                [] { return At<WaitGameStartNode>() && UIUtility::IsFormOpened(BattleForm::UniqueId()); },
                900))
            return false;
        app.Frames(30);  // the home form's hint settles
        auto* battle = UIUtility::GetForm<BattleForm>(BattleForm::UniqueId());
        wheel = ScreenRect(battle->steerWheel->touchArea->GetTransform());
        Finger(platform::PointerEventType::Down, wheel.center());
        return RunUntil(
            app, [] { return At<InGameNode>(); }, 60);
    }

    std::vector<std::string> errors;
    std::optional<platform::test::UnobservedErrors> unobserved;
};

}  // namespace

// The player holds the wheel straight on where the road turns, over the grass and away from the
// level; the play fails on its own, and the finger that keeps pressing the wheel through the end
// (lifting, tapping its middle and its top where the retry button once lay) retries nothing.
TEST_F(ScriptedPlayTest, ADriveOffTheRoadAndAwayFailsAndAFingerStillOnTheWheelSkipsNothing) {
    const platform::AppConfig config = Config(2);
    const std::string dataDir = config.dataDir;
    platform::test::HeadlessApp app(config);
    platform::Rect wheel;
    ASSERT_TRUE(PressTheWheelToPlay(app, wheel));
    Watch watch;
    ASSERT_TRUE(RunUntil(
        app, [] { return At<EvaluationFailNode>(); }, 60 * 60))
        << "no end to the drive";
    EXPECT_EQ(watch.reason, CarCrashReason::OutOfBounds);
    {
        std::ifstream in(dataDir + "/analytics_attribution.jsonl");
        bool reported = false;
        for (std::string line; std::getline(in, line);)
            reported = reported || (line.find("zuf_pub_progress_result") != std::string::npos &&
                                    line.find("out_of_bounds") != std::string::npos);
        EXPECT_TRUE(reported) << "the level result names the reason";
    }
    EXPECT_GT(TruckPosition().z, 100) << "it left past the end of the road";
    EXPECT_EQ(LevelCarSystem::Current()->CarEntity()->GetComponent<CarHealth>(CarHealth::ClassId())->Hp(), 3)
        << "no hit on the way";

    // Held on for a second, then taps on the wheel's place through the wait and the form's pop-in.
    app.Frames(60);
    const platform::Vector2 taps[] = {
        wheel.center(), {wheel.center().x, wheel.yMax() - 30}, {wheel.center().x, wheel.yMax() - 120}};
    Finger(platform::PointerEventType::Up, wheel.center());
    bool formSeen = false;
    for (int i = 0; i < 9 * 6; ++i) {  // 9 s, a tap every 10 frames
        const platform::Vector2 at = taps[i % 3];
        Finger(platform::PointerEventType::Down, at);
        app.Frames(3);
        Finger(platform::PointerEventType::Up, at);
        app.Frames(7);
        formSeen = formSeen || UIUtility::IsFormOpened(FailForm::UniqueId());
        ASSERT_TRUE(At<EvaluationFailNode>())
            << "a tap on the wheel's place ended the fail screen, tap " << i;
    }
    ASSERT_TRUE(formSeen);
    EXPECT_TRUE(UIUtility::IsFormOpened(FailForm::UniqueId()));

    // RETRY itself retries.
    auto* fail = UIUtility::GetForm<FailForm>(FailForm::UniqueId());
    const platform::Vector2 retry = ScreenRect(fail->retryButton->GetTransform()).center();
    Finger(platform::PointerEventType::Down, retry);
    app.Frames(2);
    Finger(platform::PointerEventType::Up, retry);
    ASSERT_TRUE(RunUntil(
        app, [] { return At<WaitGameStartNode>(); }, 1500));
    EXPECT_EQ(GameDataSystem::Current()->Level(), 2);
}

// On the first level the player lets go of the wheel before the release-guide area and rolls
// into it: the guide has nothing to ask, and the game goes on.
TEST_F(ScriptedPlayTest, ACoastIntoTheReleaseGuideDoesNotFreezeTheGame) {
    platform::test::HeadlessApp app(Config());
    platform::Rect wheel;
    ASSERT_TRUE(PressTheWheelToPlay(app, wheel));
    Watch watch;
    ASSERT_TRUE(RunUntil(
        app, [] { return TruckPosition().z > kLetGoAtZ; }, 60 * 20));
    Finger(platform::PointerEventType::Up, wheel.center());
    bool froze = false;
    ASSERT_TRUE(RunUntil(
        app,
        [&] {
            froze = froze || platform::Time::TimeScale() == 0;
            return watch.guideCompletions > 0;
        },
        60 * 5))
        << "the truck rolled into the guide area and the guide completed; it stopped at z "
        << TruckPosition().z;
    app.Frames(5);
    EXPECT_FALSE(froze) << "nothing to wait for";
    EXPECT_EQ(platform::Time::TimeScale(), 1);
    EXPECT_EQ(watch.guideCompletions, 1);
    // A new press drives on.
    const float z = TruckPosition().z;
    Finger(platform::PointerEventType::Down, wheel.center());
    app.Frames(90);
    EXPECT_GT(TruckPosition().z, z + 1);
    Finger(platform::PointerEventType::Up, wheel.center());
    app.Frames(2);
}

}  // namespace scripted_play_test
