/*
 * Checks that OrbitalFollow puts a camera at an offset from its follow target, turned with the
 * target's heading plus a bias, and that damping spreads the way there over time. The fixture
 * starts with zero damping, so a single frame lands on the goal; tests about lag set their own
 * damping first. The frame rate test does not use the fixture, but runs a separate app for each
 * frame time and compares where the cameras end up.
 */
#include "VcamTestSupport.h"
#include "platform/vcam/OrbitalFollow.h"

namespace orbital_follow_test {

using namespace hitch::platform;
using test::ExpectNear;

namespace {

class OrbitalFollowTest : public test::VcamFixture {
protected:
    OrbitalFollowTest() {
        target = GameObject::Create("Target")->GetTransform();
        camera = StaticCamera("Follow", {0, 0, 0});
        camera->SetFollow(target);
        body = camera->GetGameObject()->AddComponent<OrbitalFollow>();
        body->SetFollowOffset({0, 10, -15});
        body->SetDamping({0, 0, 0});
    }
    Transform* target = nullptr;
    VirtualCamera* camera = nullptr;
    OrbitalFollow* body = nullptr;
};

// Drops the height, so that an angle measured around the up axis depends on the horizontal
// direction alone.
Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

// Runs one second of a follow camera chasing a target that jumped, at the given frame time.
Vector3 ChaseAfterOneSecond(double frameTime) {
    AppConfig config;
    config.frameTime = frameTime;
    test::HeadlessApp app(config);
    GameObject::Create("Main Camera")->AddComponent<CameraBrain>();
    Transform* target = GameObject::Create("Target")->GetTransform();
    auto* camera = GameObject::Create("Follow")->AddComponent<VirtualCamera>();
    camera->SetFollow(target);
    auto* body = camera->GetGameObject()->AddComponent<OrbitalFollow>();
    body->SetFollowOffset({0, 2, -6});
    body->SetDamping({0.5f, 1.0f, 2.0f});
    // One frame runs with the target still at the origin, so the jump below is what the damping
    // has to work off.
    app.Frames(1);
    target->SetPosition({8, 4, 20});
    // Rounded rather than cut off, since 1.0 / frameTime may come out just below a whole number
    // and lose a frame. The callers get 60, 30 and 20 frames, one second each.
    app.Frames(static_cast<int>(std::lround(1.0 / frameTime)));
    return camera->State().FinalPosition();
}

}  // namespace

TEST_F(OrbitalFollowTest, OffsetUsesTheTargetHeadingOnly) {
    target->SetPositionAndRotation({3, 1, 4}, Quaternion::Euler(25, 90, 15));  // pitched and rolled
    app.Frames(1);
    // Heading 90: behind the target is -x; pitch and roll are ignored.
    ExpectNear(CameraPosition(), {3 - 15, 11, 4});
}

TEST_F(OrbitalFollowTest, HeadingBiasSwingsTheCameraAroundTheTarget) {
    const struct { float heading, bias; } cases[] = {{0, 30}, {0, -30}, {70, 30}, {-120, 45}};
    for (auto c : cases) {
        target->SetPositionAndRotation({5, 0, -2}, Quaternion::Euler(0, c.heading, 0));
        body->SetHeadingBias(0);
        // The target has just been turned and the bias reset, so the state left by the previous
        // case is dropped before the unbiased offset is measured.
        camera->InvalidatePreviousState();
        app.Frames(1);
        const Vector3 unbiased = camera->State().FinalPosition() - target->Position();
        body->SetHeadingBias(c.bias);
        app.Frames(1);
        const Vector3 biased = camera->State().FinalPosition() - target->Position();
        // The angle is signed and taken from the unbiased offset, so it must equal the bias at any
        // heading: at -120 with a bias of 45 it is still 45. The distance and the height of 10
        // must not change with it.
        EXPECT_NEAR(Vector3::SignedAngle(Flat(unbiased), Flat(biased), Vector3::up()), c.bias, 1e-2f)
            << "heading " << c.heading << " bias " << c.bias;
        EXPECT_NEAR(biased.magnitude(), unbiased.magnitude(), 1e-3f);
        EXPECT_NEAR(biased.y, 10, 1e-4f);
    }
}

TEST_F(OrbitalFollowTest, DampingLagsPerAxisAndSettles) {
    body->SetDamping({0, 1, 1});
    app.Frames(1);
    target->SetPosition({10, 10, 10});
    app.Frames(1);
    const Vector3 p = CameraPosition();
    EXPECT_NEAR(p.x, 10, 1e-4f);  // no damping sideways
    // The goal rises from 10 to 20 with the target, so a damped camera is strictly between the two
    // after one frame.
    EXPECT_GT(p.y, 10);
    EXPECT_LT(p.y, 20);
    app.Frames(60);  // one damp time: 1 % left
    // The way to go is 10 on both axes, so 1 % is 0.1; the small extra allows for rounding. On z
    // the goal is 10 - 15 = -5.
    EXPECT_NEAR(CameraPosition().y, 20, 0.1f + 1e-3f);
    EXPECT_NEAR(CameraPosition().z, -5, 0.1f + 1e-3f);
}

TEST(OrbitalFollowDamping, IsTheSameAtAnyFrameRate) {
    const Vector3 at60 = ChaseAfterOneSecond(1.0 / 60.0);
    const Vector3 at30 = ChaseAfterOneSecond(1.0 / 30.0);
    const Vector3 at20 = ChaseAfterOneSecond(1.0 / 20.0);
    ExpectNear(at30, at60, 1e-3f);
    ExpectNear(at20, at60, 1e-3f);
    // The goal is the target {8, 4, 20} plus the offset {0, 2, -6}. If the cameras had all
    // arrived, the comparisons above would hold whatever the damping did on the way.
    EXPECT_GT(Vector3::Distance(at60, {8, 6, 14}), 0.1f);  // still on its way along z
}

TEST_F(OrbitalFollowTest, NoTargetLeavesTheCameraWhereItStands) {
    camera->SetFollow(nullptr);
    // The body is still attached but has nothing to follow, so a position set by hand must survive
    // the frames.
    camera->GetTransform()->SetPosition({1, 2, 3});
    app.Frames(2);
    ExpectNear(CameraPosition(), {1, 2, 3});
}

}  // namespace orbital_follow_test
