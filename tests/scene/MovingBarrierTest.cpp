/*
 * Tests three moving barriers: a bollard that sinks and rises, a pole that opens and closes in a
 * cycle, and a pole that opens once when an event arrives. The fixture builds each from bare
 * objects, links its parts and then calls OnAfterSceneLoad. The first two are mostly driven by
 * passing chosen time steps straight to their update, which makes state, remaining time and pose
 * exact. The event-driven pole needs real frames, both for the event's delivery and for its sweep.
 * Scene resets, the shipped prefabs and a faulty prefab are covered as well.
 */
#include "SceneTestSupport.h"
#include "platform/assets/ObjectLoader.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/framework/EventService.h"
#include "platform/framework/FrameworkServices.h"
#include "runtime/events/OnCarReleaseGuideCompleteEventArgs.h"
#include "scene/SceneElementLiftableBollard.h"
#include "scene/SceneElementLiftingPole.h"
#include "scene/SceneElementLiftingPoleByTrigger.h"

namespace moving_barrier_test {

using namespace hitch;
using platform::GameObject;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

namespace {

constexpr const char* kScene = "Barriers";

class MovingBarrierTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene = platform::SceneManager::CreateScene(kScene);
    }
    GameObject* Make(const std::string& name, Vector3 position = {}, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent, scene);
        // Set after parenting and as a world position, so a parent's own place does not shift it.
        go->GetTransform()->SetPosition(position);
        return go;
    }
    // A bollard raised at (0, 0, 0) whose post sinks 1 m.
    SceneElementLiftableBollard* Bollard() {
        GameObject* root = Make("Bollard");
        auto* b = root->AddComponent<SceneElementLiftableBollard>();
        b->liftableBollard = platform::Ref<Transform>(Make("Post", {}, root->GetTransform())->GetTransform());
        b->moveToPoint =
            platform::Ref<Transform>(Make("Down", {0, -1, 0}, root->GetTransform())->GetTransform());
        // Comes after both references are set: the sinking offset is worked out from the post and
        // the point below it.
        b->OnAfterSceneLoad(kScene);
        return b;
    }
    // A pole whose pedestal faces +z, the arm closed along -x.
    template <class Pole>
    Pole* MakePole() {
        // Both pole types have the same pedestal and arm fields, so one template serves them. The
        // load call comes last, once both parts are linked.
        GameObject* root = Make("Pole");
        auto* p = root->AddComponent<Pole>();
        p->pedestal = platform::Ref<Transform>(Make("Pedestal", {}, root->GetTransform())->GetTransform());
        p->liftingPole =
            platform::Ref<Transform>(Make("Arm", {0, 1, 0}, root->GetTransform())->GetTransform());
        p->OnAfterSceneLoad(kScene);
        return p;
    }
    // Degrees the arm stands open: its tip (local -x) raised above the horizontal.
    static float Opening(const Transform* arm) {
        // Negating x makes the closed arm read 0: its tip (-1, 0, 0) gives atan2(0, 1). An upright
        // arm with its tip at (0, 1, 0) gives 90.
        const Vector3 tip = arm->Rotation() * Vector3(-1, 0, 0);
        return std::atan2(tip.y, -tip.x) * 57.29578f;
    }
    platform::Scene* scene = nullptr;
};

}  // namespace

TEST_F(MovingBarrierTest, BollardRunsItsCycleWithoutCarryingOvershoot) {
    SceneElementLiftableBollard* b = Bollard();
    EXPECT_EQ(b->CurrentState(), LiftableBollardState::Up);
    EXPECT_FLOAT_EQ(b->RemainedTimeCount(), 2);
    EXPECT_EQ(b->MaxOffsetDown(), Vector3(0, -1, 0));
    // One update and what must hold after it. The waits last 2 s and the moves 3 s. The ratio is
    // how far the post has sunk: 1 - remained / 3 on the way down and remained / 3 on the way up,
    // so 2.25 s left while rising is 0.75.
    struct Step {
        float dt;
        LiftableBollardState state;
        float remained;
        float ratio;
    };
    const Step steps[] = {
        {2.5f, LiftableBollardState::MoveDown, 3, 0},  // 0.5 s over: not carried into the sinking
        {1.5f, LiftableBollardState::MoveDown, 1.5f, 0.5f},
        {2.0f, LiftableBollardState::Down, 2, 1},  // sunk
        {2.1f, LiftableBollardState::MoveUp, 3, 1},
        {0.75f, LiftableBollardState::MoveUp, 2.25f, 0.75f},
        {3.0f, LiftableBollardState::Up, 2, 0},
    };
    for (const Step& s : steps) {
        b->OnLightweightUpdate(s.dt, s.dt);
        EXPECT_EQ(b->CurrentState(), s.state) << s.dt;
        EXPECT_NEAR(b->RemainedTimeCount(), s.remained, 1e-5f) << s.dt;
        EXPECT_NEAR(b->CurrentOffsetRatio(), s.ratio, 1e-5f) << s.dt;
        // The post travels 1 m from y = 0, so its height is the negated ratio.
        EXPECT_NEAR(b->liftableBollard->Position().y, -s.ratio, 1e-5f) << s.dt;
    }
}

TEST_F(MovingBarrierTest, BollardTouchedWhileRisingSinksFromWhereItIsAndOtherContactsChangeNothing) {
    SceneElementLiftableBollard* b = Bollard();
    // Standing up, sinking and standing down: contacts change nothing.
    for (float dt : {0.5f, 2.0f, 3.5f}) {
        // The three steps end in a different state each time: 0.5 s leaves it standing with 1.5 s
        // to go, 2.0 s starts the sinking, and 3.5 s finishes it.
        b->OnLightweightUpdate(dt, dt);
        const LiftableBollardState state = b->CurrentState();
        const float remained = b->RemainedTimeCount();
        b->OnBollardContact();
        EXPECT_EQ(b->CurrentState(), state);
        EXPECT_FLOAT_EQ(b->RemainedTimeCount(), remained);
    }
    ASSERT_EQ(b->CurrentState(), LiftableBollardState::Down);
    b->OnLightweightUpdate(2.1f, 2.1f);  // starts rising
    b->OnLightweightUpdate(1.0f, 1.0f);  // a third of the way up
    ASSERT_EQ(b->CurrentState(), LiftableBollardState::MoveUp);
    // 2 s of the 3 s rise remain, so the post is still two thirds down.
    const float height = b->liftableBollard->Position().y;
    EXPECT_NEAR(height, -2.0f / 3, 1e-5f);
    b->OnBollardContact();
    EXPECT_EQ(b->CurrentState(), LiftableBollardState::MoveDown);
    // One third of the way down is left to go, and a third of the 3 s move is 1 s. Starting again
    // with the full 3 s would make the post jump to the top.
    EXPECT_NEAR(b->RemainedTimeCount(), 1, 1e-5f);
    b->OnLightweightUpdate(0.01f, 0.01f);
    EXPECT_NEAR(b->liftableBollard->Position().y, height - 0.01f / 3, 1e-4f) << "sinks on from its height";
    // 0.99 s was left, so this step completes the sinking.
    b->OnLightweightUpdate(1.0f, 1.0f);
    EXPECT_EQ(b->CurrentState(), LiftableBollardState::Down);
}

TEST_F(MovingBarrierTest, PoleTouchedWhileClosingOpensAgainAndIgnoresContactsWhileOpening) {
    auto* p = MakePole<SceneElementLiftingPole>();
    EXPECT_EQ(p->CurrentState(), LiftingPoleState::Down);
    // Ends the 2 s wait and starts the opening with its full 3 s; the extra 0.1 s is dropped, so
    // the next step of 1.5 s lands exactly half way.
    p->OnLightweightUpdate(2.1f, 2.1f);
    p->OnLightweightUpdate(1.5f, 1.5f);
    ASSERT_EQ(p->CurrentState(), LiftingPoleState::MoveUp);
    EXPECT_NEAR(Opening(p->liftingPole.Get()), 45, 1e-3f);
    p->OnPoleContact();
    EXPECT_EQ(p->CurrentState(), LiftingPoleState::MoveUp) << "opening ignores contacts";
    EXPECT_NEAR(p->RemainedTimeCount(), 1.5f, 1e-5f);
    p->OnLightweightUpdate(1.6f, 1.6f);
    EXPECT_EQ(p->CurrentState(), LiftingPoleState::Up);
    EXPECT_NEAR(Opening(p->liftingPole.Get()), 90, 1e-3f);
    p->OnLightweightUpdate(2.1f, 2.1f);
    p->OnLightweightUpdate(2.0f, 2.0f);  // two thirds closed: 30 degrees open
    ASSERT_EQ(p->CurrentState(), LiftingPoleState::MoveDown);
    EXPECT_NEAR(p->CurrentRotateAngle(), 30, 1e-3f);
    p->OnPoleContact();
    EXPECT_EQ(p->CurrentState(), LiftingPoleState::MoveUp);
    // The 30 degrees already open are a third of 90, so two thirds of the 3 s move remain.
    EXPECT_NEAR(p->RemainedTimeCount(), 2, 1e-5f);
    // The arm turns 90 degrees in 3 s, so 0.3 s adds 9 to the 30 it had.
    p->OnLightweightUpdate(0.3f, 0.3f);
    EXPECT_NEAR(p->CurrentRotateAngle(), 39, 1e-3f) << "opens again from where it was";
}

TEST_F(MovingBarrierTest, TriggerPoleOpensOnceOnUnscaledTimeAfterItsDelayWithANonZeroMin) {
    auto* p = MakePole<SceneElementLiftingPoleByTrigger>();
    // With a minimum of 0 the start angle would be 0 as well and look like the closed arm; 10
    // makes the jump to 20 and the end at 90 visible.
    p->rotateAngleRange = {10, 80};
    p->moveTime = 1;
    p->moveCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Transform* arm = p->liftingPole.Get();
    ASSERT_TRUE(p->IsSubscribed());
    platform::Time::SetTimeScale(0);  // the sweep runs on unscaled time
    auto* events = platform::FrameworkServices::Get<platform::EventService>();
    events->Fire(nullptr, OnCarReleaseGuideCompleteEventArgs::Create());
    // Fire only queues the event; the handler runs during this frame.
    Frames(1);  // delivered
    ASSERT_TRUE(p->IsMoving());
    // The pole already reports that it is moving while it waits, so IsMoving covers the delay as
    // well as the sweep.
    Frames(55);  // still within the delay
    EXPECT_NEAR(Opening(arm), 0, 1e-3f);
    std::vector<float> angles;
    // Enough frames for the rest of the delay and the whole 1 s sweep. The angle is recorded on
    // each one so that the start, the end and the order can be checked afterwards.
    for (int i = 0; i < 80; ++i) {
        Frames(1);
        angles.push_back(Opening(arm));
    }
    // The time scale is shared by everything that runs, so it is put back before the results are
    // checked.
    platform::Time::SetTimeScale(1);
    EXPECT_FALSE(p->IsMoving());
    // The arm starts at 2 × min and ends at min + max; the ease starts slowly.
    float first = 0;
    // Skips the frames of the delay, when the arm is still at 0. The first angle above that
    // belongs to the start of the sweep, and the ease has added hardly anything to it, hence the
    // half-degree tolerance.
    for (float a : angles)
        if (a > 0.001f) {
            first = a;
            break;
        }
    EXPECT_NEAR(first, 20, 0.5f);
    EXPECT_NEAR(angles.back(), 90, 1e-2f);
    // The recorded angles must not fall at any point, including the jump from closed to 20
    // degrees.
    EXPECT_TRUE(std::is_sorted(angles.begin(), angles.end()));

    p->OnBeforeSceneUnload(kScene);
    EXPECT_FALSE(p->IsSubscribed());
}

TEST_F(MovingBarrierTest, ASceneResetMidMovePutsEverythingBackAtItsStartPose) {
    SceneElementLiftableBollard* b = Bollard();
    auto* pole = MakePole<SceneElementLiftingPole>();
    auto* trigger = MakePole<SceneElementLiftingPoleByTrigger>();
    trigger->GetTransform()->SetPosition({20, 0, 0});
    // MakePole already ran this with the pole at the origin, so it is run again once the pole has
    // been moved.
    trigger->OnAfterSceneLoad(kScene);
    const Vector3 postStart = b->liftableBollard->Position();
    const Quaternion armStart = pole->liftingPole->Rotation();
    const Quaternion triggerStart = trigger->liftingPole->Rotation();

    // Only starts the sinking: the second beyond the 2 s wait is dropped and the post is still at
    // the top. It leaves that height during the frames run below.
    b->OnLightweightUpdate(3.0f, 3.0f);
    pole->OnLightweightUpdate(3.5f, 3.5f);
    // A third of the 3 s opening, so the arm stands at 30 degrees before the frames below take it
    // further.
    pole->OnLightweightUpdate(1.0f, 1.0f);
    platform::FrameworkServices::Get<platform::EventService>()->Fire(
        nullptr, OnCarReleaseGuideCompleteEventArgs::Create());
    Frames(100);  // the trigger pole is half way
    ASSERT_TRUE(trigger->IsMoving());
    // These make sure each barrier has left its start pose; otherwise the checks after the reset
    // would pass without proving anything.
    ASSERT_NE(b->liftableBollard->Position(), postStart);
    ASSERT_GT(Quaternion::Angle(pole->liftingPole->Rotation(), armStart), 1);
    ASSERT_GT(Quaternion::Angle(trigger->liftingPole->Rotation(), triggerStart), 1);

    // Another scene's reset changes nothing; this scene's puts everything back.
    for (auto* e : std::initializer_list<ISceneElementOnSceneReset*>{b, pole, trigger})
        e->OnSceneReset("Other");
    EXPECT_TRUE(trigger->IsMoving());
    // Finds the barriers through the element system by their interface, whereas the loop above
    // called them directly, so this also shows that they are registered there.
    SceneElementSystem::FilterElementByInterface<ISceneElementOnSceneReset>(
        [](ISceneElementOnSceneReset* e) { e->OnSceneReset(kScene); });
    EXPECT_EQ(b->liftableBollard->Position(), postStart);
    EXPECT_EQ(b->CurrentState(), LiftableBollardState::Up);
    EXPECT_FLOAT_EQ(b->RemainedTimeCount(), 2);
    EXPECT_LT(Quaternion::Angle(pole->liftingPole->Rotation(), armStart), 1e-3f);
    EXPECT_EQ(pole->CurrentState(), LiftingPoleState::Down);
    EXPECT_FLOAT_EQ(pole->RemainedTimeCount(), 2);
    EXPECT_FALSE(trigger->IsMoving());
    // A sweep that was still running after the reset would turn the arm again within these frames.
    Frames(5);
    EXPECT_LT(Quaternion::Angle(trigger->liftingPole->Rotation(), triggerStart), 1e-3f);
}

TEST_F(MovingBarrierTest, TemplatesReadTheirFieldsAndBadFieldsNameFileObjectAndField) {
    platform::AssetDatabase::SetRoot(HITCH_SOURCE_ASSETS_DIR);
    GameObject* go = platform::ObjectLoader::InstantiatePrefab("Assets/Game/Prop/LiftingPole.prefab");
    auto* pole = go->GetComponent<SceneElementLiftingPole>();
    ASSERT_TRUE(pole && pole->liftingPole.Get() && pole->pedestal.Get());
    EXPECT_EQ(pole->rotateAngleRange.max, 90);
    // A kinematic body is moved by its transform and not by gravity or contacts, so the arm
    // follows the script's angle.
    EXPECT_TRUE(pole->liftingPole->GetGameObject()->GetComponent<platform::Rigidbody>()->IsKinematic());
    for (const char* path :
         {"Assets/Game/Prop/LiftableBollard.prefab", "Assets/Game/Prop/LiftingPoleByTrigger.prefab",
          "Assets/Game/Prop/DangerRadar.prefab"})
        EXPECT_NE(platform::ObjectLoader::InstantiatePrefab(path), nullptr) << path;

    assets->Write("Assets/Game/Bad.prefab", R"({"root": {"name": "Gate", "components": [
        {"type": "SceneElementLiftableBollard", "fields": {"moveTime": -1}}]}})");
    // The root was pointing at the shipped assets, so it has to be switched before the file just
    // written can be found.
    platform::AssetDatabase::SetRoot(assets->Root());
    try {
        platform::ObjectLoader::InstantiatePrefab("Assets/Game/Bad.prefab");
        ADD_FAILURE() << "a negative duration was accepted";
    } catch (const platform::AssetError& e) {
        const std::string what = e.what();
        // The error must lead an editor to the spot: the file, the object within it and the field.
        EXPECT_NE(what.find("Bad.prefab"), std::string::npos) << what;
        EXPECT_NE(what.find("Gate"), std::string::npos) << what;
        EXPECT_NE(what.find("moveTime"), std::string::npos) << what;
    }
}

TEST_F(MovingBarrierTest, TriggerPoleStandsOpenWhereTheReleaseGuideDoesNotRun) {
    // The first half depends on starting at level 1, where the guide runs, so this is checked
    // before the pole is built.
    ASSERT_EQ(GameDataSystem::Current()->VirtualLevel(), 1);
    auto* guided = MakePole<SceneElementLiftingPoleByTrigger>();
    EXPECT_NEAR(Opening(guided->liftingPole.Get()), 0, 1e-3f) << "closed until the guide is done";

    GameDataSystem::Current()->Data().virtualLevel = 5;  // level 1 come round again: no guide
    // Built after the level number is changed, because the pole settles whether it stands open
    // when it is loaded.
    auto* p = MakePole<SceneElementLiftingPoleByTrigger>();
    EXPECT_NEAR(Opening(p->liftingPole.Get()), 90, 1e-3f);
    // A reset returns the pole to the pose it was loaded in, which here is open and not closed.
    p->OnSceneReset(kScene);
    EXPECT_NEAR(Opening(p->liftingPole.Get()), 90, 1e-3f);
}

}  // namespace moving_barrier_test
