/*
 * Plays level one inside the test process with key presses alone, up to the collected reward and
 * the next home screen. In each round of the test's loop, last frame's taps are released,
 * KeyboardPlayer looks at the live scene and queues keys, and the app advances one frame, so the
 * player steers by feedback from what its earlier keys did. The test follows progress through the
 * flow's running node and the open forms, and stops looping at the first unobserved error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../platform/core/CoreTestSupport.h"
#include "data/GameDataSystem.h"
#include "flow/EvaluationWinNode.h"
#include "flow/GameProcedure.h"
#include "flow/InGameNode.h"
#include "flow/UnloadLevelNode.h"
#include "game/GameMain.h"
#include "platform/async/AsyncScheduler.h"
#include "platform/async/UnobservedErrors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/sdk/AttributionAnalytics.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/RectTransform.h"
#include "ui/BattleForm.h"
#include "ui/HomeForm.h"
#include "ui/SteerWheel.h"
#include "ui/UIUtility.h"
#include "ui/VictoryForm.h"

namespace keyboard_play_test {

using namespace hitch;
using platform::Input;
using platform::KeyCode;

namespace {

// Plays as a person at a keyboard would: looks at the screen (the truck, the wheel, the forms)
// and answers with key presses only.
class KeyboardPlayer {
public:
    void Frame() {
        using platform::GameObject;
        if (auto* victory = UIUtility::GetForm<VictoryForm>(VictoryForm::UniqueId());
            victory && UIUtility::IsFormOpened(VictoryForm::UniqueId()) && victory->gainCoinButton &&
            victory->gainCoinButton->Interactable()) {
            // Enter goes down once, on the 90th frame in a row with the button usable. The count
            // then runs past 90, so there is no second press until the button has gone and come
            // back.
            if (++buttonFrames == 90) Tap(KeyCode::Return);
        } else {
            buttonFrames = 0;
        }
        GameObject* truck = GameObject::Find("Truck_01");
        auto* battle = UIUtility::GetForm<BattleForm>(BattleForm::UniqueId());
        SteerWheel* wheel =
            battle && UIUtility::IsFormOpened(BattleForm::UniqueId()) ? battle->steerWheel : nullptr;
        if (!truck || !wheel || !truck->ActiveInHierarchy()) return Set(KeyCode::Up, false);
        // Pressed while the wheel was covered (loading, a fade): let go and press again.
        if (Input::GetKey(KeyCode::Up) && !wheel->IsTouching()) return Set(KeyCode::Up, false);
        // The route is gathered once and kept as plain pointers, so a player serves one loaded
        // level. Names are compared as text, where "10" sorts before "9" unless padded. An empty
        // result is looked up again next frame.
        if (route.empty()) {
            platform::GameObject::FindGameObjectsWithTag("AutopilotWaypoint", route);
            std::sort(route.begin(), route.end(), [](auto* a, auto* b) { return a->Name() < b->Name(); });
            next = 0;
        }
        // The release guide freezes the game until the wheel is let go.
        if (platform::Time::TimeScale() == 0) return Set(KeyCode::Up, false);

        const platform::Vector3 at = truck->GetTransform()->Position();
        // Passes over waypoints within 4 units on the ground. The bound stops at the last one, so
        // `next` stays a valid index and the parking end remains the target.
        while (next + 1 < route.size()) {
            const platform::Vector3 w = route[next]->GetTransform()->Position();
            if (std::hypot(w.x - at.x, w.z - at.z) > 4) break;
            ++next;
        }
        const platform::Vector3 target = route.empty() ? at : route[next]->GetTransform()->Position();
        const platform::Vector3 forward = truck->GetTransform()->Forward();
        const float tx = target.x - at.x, tz = target.z - at.z;
        // The signed angle from the truck's heading to the target, in degrees, from atan2 of cross
        // and dot product. Facing +z with the target at +x gives atan2(1, 0), which is +90, so
        // positive means steer right.
        const float error =
            std::atan2(forward.z * tx - forward.x * tz, forward.x * tx + forward.z * tz) * 57.29578f;
        // An error of 10 degrees asks for 30 on the wheel; from 30 upwards the request stays at
        // 90.
        const float wanted = std::clamp(error * 3.0f, -90.0f, 90.0f);
        const float angle = wheel->AccumulateRotateAngle();
        // A band of 6 degrees each way keeps the keys from flickering. For a wanted 30, Right is
        // held below 24 and Left above 36, with neither between.
        Set(KeyCode::Right, angle < wanted - 6);
        Set(KeyCode::Left, angle > wanted + 6);

        const float dt = platform::Time::DeltaTime();
        // The first look has no earlier position and counts as standing still, so Up gets pressed.
        // The dt check avoids a division by zero.
        const float speed = hasLast && dt > 0 ? std::hypot(at.x - last.x, at.z - last.z) / dt : 0;
        last = at;
        hasLast = true;
        const bool approach = next + 1 == route.size() && std::hypot(tx, tz) < 12;
        // Speed is held by pressing and letting go: below 6 units a second on the way, below 2.5
        // in the last 12 units.
        Set(KeyCode::Up, speed < (approach ? 2.5f : 6.0f));
    }

    int holdPresses = 0;

private:
    void Set(KeyCode key, bool down) {
        // A key already in the wanted state queues nothing, so holdPresses counts separate presses
        // and not frames held.
        if (Input::GetKey(key) == down) return;
        if (down && key == KeyCode::Up) ++holdPresses;
        Input::QueueKey(key, down);
    }
    void Tap(KeyCode key) {
        Input::QueueKey(key, true);
        tapped.push_back(key);
    }

public:
    // Keys tapped last frame go up this frame.
    void ReleaseTaps() {
        // Run before the next Frame, so a tapped key stays down for one app frame.
        for (KeyCode k : tapped) Input::QueueKey(k, false);
        tapped.clear();
    }

private:
    std::vector<platform::GameObject*> route;
    size_t next = 0;
    platform::Vector3 last;
    bool hasLast = false;
    int buttonFrames = 0;
    std::vector<KeyCode> tapped;
};

template <class Node>
bool At() {
    // The cast of a null node is null too, so this is false while no node runs.
    return dynamic_cast<Node*>(GameProcedure::RunningNode()) != nullptr;
}

}  // namespace

TEST(KeyboardPlayTest, KeysAloneWinLevelOneAndCollectTheReward) {
    // Async work left by an earlier test in this process must not run on into this one.
    platform::AsyncScheduler::CancelAll();
    platform::SocialSdk::Install(nullptr);
    platform::AttributionAnalytics::Install(nullptr);
    std::vector<std::string> errors;
    platform::test::UnobservedErrors unobserved(errors);
    platform::AppConfig config;
    config.dataDir = platform::test::UniqueTempDir("hitch-keys");
    std::filesystem::remove_all(config.dataDir);
    std::filesystem::create_directories(config.dataDir);
    config.editor = true;
    platform::test::HeadlessApp app(config);
    HomeForm::ResetKeyHelp();
    RegisterGameComponents();
    BuildStartScene();

    KeyboardPlayer player;
    // The predicate is tested before each frame, so one that already holds costs no frames. The
    // limit turns a stuck game into a failed assertion.
    auto run = [&](auto predicate, int frames) {
        for (int i = 0; i < frames && !predicate() && errors.empty(); ++i) {
            player.ReleaseTaps();
            player.Frame();
            app.Frames(1);
        }
        return predicate();
    };
    // The home screen tells of the keys; a press of Up starts play as a touch on the wheel does.
    ASSERT_TRUE(run([] { return UIUtility::IsFormOpened(HomeForm::UniqueId()); }, 900))
        << ::testing::PrintToString(errors);
    auto* home = UIUtility::GetForm<HomeForm>(HomeForm::UniqueId());
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->keyHelpRoot, nullptr);
    EXPECT_TRUE(home->keyHelpRoot->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(run([] { return At<InGameNode>(); }, 900));
    // Read before the win, so that the reward is checked as a difference of 60.
    const int coins = GameDataSystem::Current()->Coin();
    ASSERT_TRUE(run([] { return At<EvaluationWinNode>(); }, 4000))
        << "the keys drive level 1 to the parking spot";
    EXPECT_GE(player.holdPresses, 2) << "the release guide made the player let go and press again";
    ASSERT_TRUE(run([] { return At<UnloadLevelNode>(); }, 900)) << "Enter collected the reward";
    EXPECT_EQ(GameDataSystem::Current()->Coin(), coins + 60);
    EXPECT_EQ(GameDataSystem::Current()->VirtualLevel(), 2);
    // The next home screen no longer shows the keys.
    ASSERT_TRUE(run([] { return UIUtility::IsFormOpened(HomeForm::UniqueId()); }, 900));
    // Uses the pointer from the first visit, so it relies on the home form being kept alive while
    // closed.
    EXPECT_FALSE(home->keyHelpRoot->GetGameObject()->ActiveSelf());
    // Key state is static and outlives the app, so keys still held would reach the next test.
    Input::Reset();
    unobserved.Restore();
    for (auto& e : errors) ADD_FAILURE() << e;
}

}  // namespace keyboard_play_test
