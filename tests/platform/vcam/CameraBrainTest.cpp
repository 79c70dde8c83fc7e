/*
 * Exercises how CameraBrain picks a live virtual camera and moves the real camera to it, by a cut
 * or by a blend. The tests place static cameras, change priorities or active states, advance whole
 * frames and then compare the output position, rotation and lens. A frame is a sixtieth of a
 * second, so 30 frames are half of a one-second blend. Several tests first lower a camera to
 * priority 1 and run a frame, so that another one is live before the switch being tested.
 */
#include "VcamTestSupport.h"
#include "platform/core/Time.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/MixingCamera.h"
#include "platform/vcam/OrbitalFollow.h"

namespace camera_brain_test {

using namespace hitch::platform;
using test::ExpectNear;

namespace {

class CameraBrainTest : public test::VcamFixture {};

// Switches priorities from the late pass, as the game's camera components do.
struct LateSwitcher : Component {
    // A one-shot request: the next late pass raises this camera's priority and clears the pointer,
    // so later frames do nothing.
    VirtualCameraBase* raise = nullptr;
    bool manual = false;
    CameraBrain* brain = nullptr;
    void LateUpdate() override {
        if (!raise) return;
        raise->SetPriority(100);
        raise = nullptr;
        if (manual) brain->ManualUpdate();
    }
};

// Moves its object in the physics step, as the camera target updater does.
struct FixedMover : Component {
    void FixedUpdate() override { GetTransform()->Translate({0, 0, 1}, Space::World); }
};

}  // namespace

TEST_F(CameraBrainTest, ThePictureFollowsThePhysicsStepOfTheSameFrame) {
    GameObject* target = GameObject::Create("camera target");
    target->AddComponent<FixedMover>();
    VirtualCamera* follow = StaticCamera("Follow", {});
    follow->SetFollow(target->GetTransform());
    // With no damping the camera must sit exactly at the offset, so a picture built from the
    // target's position before the physics step would be a whole unit behind.
    follow->GetGameObject()->AddComponent<OrbitalFollow>()->SetDamping({0, 0, 0});
    follow->GetStage<OrbitalFollow>()->SetFollowOffset({0, 3, -6});
    for (int i = 0; i < 5; ++i) {
        app.Frames(1);
        ExpectNear(CameraPosition(), target->GetTransform()->Position() + Vector3(0, 3, -6));
    }
    // Shows that the target did move; had it stood still, the comparisons in the loop would have
    // passed without testing the order.
    EXPECT_GT(target->GetTransform()->Position().z, 4.5f);
}

TEST_F(CameraBrainTest, HighestPriorityWinsAndTiesGoToTheMostRecentlyActivated) {
    VirtualCamera* a = StaticCamera("A", {1, 0, 0});
    VirtualCamera* b = StaticCamera("B", {2, 0, 0});
    brain->SetDefaultBlend({BlendStyle::Cut, 0});
    app.Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);  // same priority, activated later

    // Switching the camera off and on counts as a fresh activation, which makes A the more recent
    // of the two equals.
    a->SetEnabled(false);
    a->SetEnabled(true);
    app.Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);

    // A higher priority outranks recency: A is still the one activated last.
    b->SetPriority(11);
    app.Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    ExpectNear(CameraPosition(), {2, 0, 0});

    b->GetGameObject()->SetActive(false);
    app.Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    Object::Destroy(a->GetGameObject());
    app.Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    // The position is that of A, the last live camera, even though A has been destroyed.
    ExpectNear(CameraPosition(), {1, 0, 0});  // nothing live: the camera stays put
}

TEST_F(CameraBrainTest, ACutShowsTheNewCameraInTheSameFrame) {
    StaticCamera("A", {0, 0, 0});
    VirtualCamera* b = StaticCamera("B", {0, 5, -10}, Quaternion::Euler(20, 0, 0));
    // Puts B below A, which keeps the default priority, so the test starts with A live.
    b->SetPriority(1);
    app.Frames(2);

    // From the late pass: the brain runs after it, so the frame already shows B.
    auto* switcher = GameObject::Create("Switcher")->AddComponent<LateSwitcher>();
    // The style alone decides that this is a cut; the one-second duration has no effect.
    brain->SetDefaultBlend({BlendStyle::Cut, 1});
    switcher->raise = b;
    app.Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    ExpectNear(CameraPosition(), {0, 5, -10});
    EXPECT_TRUE(CameraRotation() == Quaternion::Euler(20, 0, 0));
    EXPECT_FALSE(brain->IsBlending());

    // Outside the loop, a manual update shows it at once.
    VirtualCamera* c = StaticCamera("C", {7, 7, 7});
    c->SetPriority(200);
    brain->ManualUpdate();
    ExpectNear(CameraPosition(), {7, 7, 7});
}

TEST_F(CameraBrainTest, AnEaseInOutBlendIsHalfwayAtHalfItsDuration) {
    StaticCamera("A", {0, 0, 0}, Quaternion::Euler(0, 0, 0));
    VirtualCamera* b = StaticCamera("B", {10, 0, 0}, Quaternion::Euler(0, 90, 0));
    b->SetPriority(1);
    b->Lens().fieldOfView = 80;
    app.Frames(1);
    brain->SetDefaultBlend({BlendStyle::EaseInOut, 1.0f});
    b->SetPriority(100);

    app.Frames(15);  // a quarter: ease in-out is behind linear
    EXPECT_TRUE(brain->IsBlending());
    // The curve at a quarter is 3t² − 2t³ = 0.1875 − 0.03125 = 0.15625, where a linear blend would
    // already be at 2.5 units.
    EXPECT_NEAR(CameraPosition().x, 10 * 0.15625f, 1e-3f);
    app.Frames(15);
    EXPECT_NEAR(brain->BlendProgress(), 0.5f, 1e-4f);
    ExpectNear(CameraPosition(), {5, 0, 0}, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(CameraRotation(), Quaternion::Euler(0, 45, 0)), 0, 0.1f);
    // Halfway to B's 80 degrees is 70, as A's lens has the default 60.
    EXPECT_NEAR(brain->CurrentCameraState().lens.fieldOfView, 70, 1e-2f);
    EXPECT_EQ(brain->OutputCamera(), engineCamera);
    EXPECT_NEAR(engineCamera->FieldOfView(), 70, 1e-2f);

    // With the 30 frames before, this makes 61, one past the end of the blend.
    app.Frames(31);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CameraPosition(), {10, 0, 0});
    EXPECT_FLOAT_EQ(brain->CurrentCameraState().lens.fieldOfView, 80);
    EXPECT_FLOAT_EQ(engineCamera->FieldOfView(), 80);
}

TEST_F(CameraBrainTest, ABlendStopsWhileTimeIsPausedAndIgnoreTimeScaleKeepsItGoing) {
    StaticCamera("A", {0, 0, 0});
    VirtualCamera* b = StaticCamera("B", {10, 0, 0});
    b->SetPriority(1);
    app.Frames(1);
    brain->SetDefaultBlend({BlendStyle::Linear, 1.0f});
    b->SetPriority(100);
    app.Frames(6);
    // Six frames of a linear ten-unit blend cover about one unit. This is the reference for both
    // the pause and the resumed motion.
    const float x = CameraPosition().x;
    Time::SetTimeScale(0);
    app.Frames(10);
    EXPECT_FLOAT_EQ(CameraPosition().x, x);
    brain->SetIgnoreTimeScale(true);
    app.Frames(6);
    // Time scale is still zero here, so the further unit comes from six frames of unscaled time.
    EXPECT_NEAR(CameraPosition().x, x + 1.0f, 1e-3f);
    // Time scale is global, so it's put back for whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(CameraBrainTest, SwitchingDuringABlendContinuesFromThePictureWithoutAJump) {
    StaticCamera("A", {0, 0, 0});
    VirtualCamera* b = StaticCamera("B", {10, 0, 0});
    VirtualCamera* c = StaticCamera("C", {0, 0, 10});
    b->SetPriority(1);
    c->SetPriority(1);
    app.Frames(1);
    brain->SetDefaultBlend({BlendStyle::Linear, 1.0f});
    b->SetPriority(100);
    app.Frames(30);
    const Vector3 before = CameraPosition();
    c->SetPriority(200);
    app.Frames(1);
    EXPECT_EQ(brain->BlendFromCamera(), nullptr);  // from the frozen picture
    // The blend resumes from about (5, 0, 0), 11.2 units from C, so one frame moves it roughly
    // 0.19. Starting over from B's own position would jump about five units.
    EXPECT_LT(Vector3::Distance(CameraPosition(), before), 0.5f);
    app.Frames(60);
    ExpectNear(CameraPosition(), {0, 0, 10});
}

TEST_F(CameraBrainTest, ChildrenOfAMixingCameraAreNeverLiveOnTheirOwn) {
    auto* mixing = GameObject::Create("Mix")->AddComponent<MixingCamera>();
    VirtualCamera* child = StaticCamera("Child", {3, 0, 0}, Quaternion::identity(), mixing->GetTransform());
    // Would easily win if the child competed by itself.
    child->SetPriority(1000);
    app.Frames(1);
    EXPECT_EQ(child->ParentCamera(), mixing);
    EXPECT_EQ(brain->ActiveVirtualCamera(), mixing);
    ExpectNear(CameraPosition(), {3, 0, 0});
}

TEST_F(CameraBrainTest, ADestroyedOutgoingCameraLeavesItsLastPictureToBlendFrom) {
    VirtualCamera* a = StaticCamera("A", {0, 0, 0});
    VirtualCamera* b = StaticCamera("B", {10, 0, 0});
    b->SetPriority(1);
    app.Frames(1);
    brain->SetDefaultBlend({BlendStyle::Linear, 1.0f});
    b->SetPriority(100);
    // One frame lets the blend begin while A still exists, so there's a picture of it to keep.
    app.Frames(1);
    Object::Destroy(a->GetGameObject());
    // Frame 30 of 60, hence the midpoint, as if A were still there.
    app.Frames(29);
    ExpectNear(CameraPosition(), {5, 0, 0}, 1e-3f);
    app.Frames(40);
    ExpectNear(CameraPosition(), {10, 0, 0});
}

}  // namespace camera_brain_test
