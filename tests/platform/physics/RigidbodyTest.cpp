/*
 * Checks how a Rigidbody moves: resting, friction, forces, sleep, teleports, fast motion,
 * interpolation and kinematic pushing. Tests set up a body, step the world a known number of times
 * at 1/60 s, and compare position or velocity with values worked out by hand. Several check state
 * before the first step as well, because impulses, wake-ups and transform writes have to show at
 * once, while continuous forces wait for the step.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicMaterial.h"

namespace rigidbody_test {

using namespace hitch::platform;
using hitch::platform::test::PhysicsTest;

namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, ABoxComesToRestOnTheGroundAtItsHalfHeight) {
    Ground();
    GameObject* box = Box("Box", {0, 2, 0}, {1, 1, 1}, true);
    Steps(180);
    auto* rb = box->GetComponent<Rigidbody>();
    EXPECT_NEAR(rb->Position().y, 0.5f, 0.01f);
    EXPECT_NEAR(box->GetTransform()->Position().y, 0.5f, 0.01f);
    EXPECT_LT(rb->Velocity().magnitude(), 0.05f);
}

// Friction of 1 is far above tan 10° ≈ 0.18, the least that holds a body on this slope, so a
// creeping box would point to the solver and not to the material.
TEST_F(RigidbodyTest, AHighFrictionBodyStaysPutOnATenDegreeSlope) {
    auto grip = std::make_shared<PhysicMaterial>("Grip");
    grip->dynamicFriction = grip->staticFriction = 1.0f;
    GameObject* slope = Box("Slope", {0, -0.5f, 0}, {40, 1, 40}, false);
    slope->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 10));
    slope->GetComponent<BoxCollider>()->SetMaterial(grip);
    // Taken after the slope is turned, so the point lies along its tilted normal. One unit from
    // the slope's centre is its half thickness plus the box's, 0.5 + 0.5, which sets the box flush
    // on the surface.
    Vector3 start = slope->GetTransform()->TransformPoint({0, 1.0f, 0});
    GameObject* box = Box("Box", start, {1, 1, 1}, true, 100);
    box->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 10));
    box->GetComponent<BoxCollider>()->SetMaterial(grip);
    Steps(30);
    // The reference is taken after half a second, so the first settling does not count as sliding.
    Vector3 settled = box->GetComponent<Rigidbody>()->Position();
    Steps(240);
    EXPECT_LT((box->GetComponent<Rigidbody>()->Position() - settled).magnitude(), 0.02f);
}

TEST_F(RigidbodyTest, PositionIsTheOriginWhileTheCentreOfMassMoves) {
    Physics::SetGravity(Vector3::zero());
    GameObject* go = Box("Body", {1, 2, 3}, {2, 1, 4}, true, 10);
    auto* rb = go->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->CenterOfMass(), Vector3::zero());
    // The offset is local to the body. No step runs in this test, so the body stays unturned and
    // the offset simply adds up: (1, 2, 3) + (0, -0.25, 0.5) = (1, 1.75, 3.5).
    rb->SetCenterOfMass({0, -0.25f, 0.5f});
    EXPECT_EQ(rb->Position(), Vector3(1, 2, 3));
    EXPECT_EQ(rb->WorldCenterOfMass(), Vector3(1, 1.75f, 3.5f));
    // Spinning about the centre of mass: the origin sits off the axis and moves.
    rb->SetAngularVelocity({0, 1, 0});
    Vector3 v = rb->GetPointVelocity(rb->Position());
    EXPECT_NEAR(v.x, -0.5f, 1e-4f);  // ω × r with r = origin − centre = (0, 0.25, −0.5)
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);
    // Teleports keep the origin where asked.
    rb->SetPosition({5, 5, 5});
    EXPECT_EQ(go->GetTransform()->Position(), Vector3(5, 5, 5));
    EXPECT_EQ(rb->WorldCenterOfMass(), Vector3(5, 4.75f, 5.5f));
}

TEST_F(RigidbodyTest, ContinuousForcesAccumulateAndActOverTheNextStep) {
    Physics::SetGravity(Vector3::zero());
    auto* rb = Box("Body", {0, 0, 0}, {1, 1, 1}, true, 2)->GetComponent<Rigidbody>();
    // Two pushes of 10 add up to 20. On a mass of 2 for 1/60 s that gives 20 / 2 / 60 ≈ 0.167, and
    // the second step must leave it there because the forces are used up.
    rb->AddForce({10, 0, 0});
    rb->AddForce({10, 0, 0});
    EXPECT_EQ(rb->Velocity(), Vector3::zero());  // nothing until the step
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, 20.0f / 2.0f / 60.0f, 1e-4f);
    Steps(1);  // forces do not carry over
    EXPECT_NEAR(rb->Velocity().x, 20.0f / 2.0f / 60.0f, 1e-4f);
    // An impulse changes the velocity without waiting for a step: 4 / 2 = 2.
    rb->AddForce({0, 4, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->Velocity().y, 2.0f, 1e-5f);
    // Off-centre force: same push, plus a turn.
    rb->SetVelocity(Vector3::zero());
    // The offset does not weaken the push: 60 / 2 / 60 = 0.5 along z, the same as through the
    // centre. The 1 m lever arm adds a turn about the y axis.
    rb->AddForceAtPosition({0, 0, 60}, rb->WorldCenterOfMass() + Vector3(1, 0, 0));
    Steps(1);
    EXPECT_NEAR(rb->Velocity().z, 0.5f, 1e-3f);
    EXPECT_GT(rb->AngularVelocity().magnitude(), 0.1f);
}

TEST_F(RigidbodyTest, CodeWritesToTheTransformTeleportTheBodyAtOnce) {
    Ground();
    GameObject* go = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, true);
    Steps(5);
    go->GetTransform()->SetPosition({10, 3, 0});
    EXPECT_EQ(go->GetComponent<Rigidbody>()->Position(), Vector3(10, 3, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 10, 0}, Vector3::down(), hit, 20));
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);  // queries see the new place before any step
}

TEST_F(RigidbodyTest, ASleepingBodyWakesWhenPushed) {
    Ground();
    auto* rb = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, true)->GetComponent<Rigidbody>();
    // The box is placed exactly at rest height, and the two steps show that lying on the ground
    // does not wake it. AddForce then has to wake it by itself, before the next step.
    rb->Sleep();
    Steps(2);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({200, 0, 0});
    EXPECT_FALSE(rb->IsSleeping());
    Steps(10);
    EXPECT_GT(rb->Position().x, 0.05f);
}

TEST_F(RigidbodyTest, AStaticColliderMovedIntoASleepingBodyWakesIt) {
    Ground();
    auto* rb = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, true)->GetComponent<Rigidbody>();
    GameObject* pole = Box("Pole", {-3, 0.5f, 0}, {1, 1, 1}, false);
    rb->Sleep();
    Steps(2);
    // The pole has no Rigidbody, so each write to its transform is a small jump of a static
    // collider. It stops at x = -0.5 with its face at 0, where the box's side was at -0.5. To be
    // clear of it the box's centre must reach about 0.5.
    for (int i = 0; i < 25; ++i) {  // ends half a metre into the box's place
        pole->GetTransform()->SetPosition({-3 + 0.1f * static_cast<float>(i + 1), 0.5f, 0});
        Steps(1);
    }
    EXPECT_FALSE(rb->IsSleeping());
    Steps(60);
    EXPECT_GT(rb->Position().x, 0.45f);  // pushed out of the pole's way, not passed through
}

TEST_F(RigidbodyTest, AFastBoxDoesNotPassThroughAThinWall) {
    Physics::SetGravity(Vector3::zero());
    Box("Wall", {0, 0, 5}, {10, 10, 0.1f}, false);
    auto* rb = Box("Box", {0, 0, 0}, {2, 2, 2}, true)->GetComponent<Rigidbody>();
    // 30 m/s is 0.5 m per step, five times the wall's thickness of 0.1.
    rb->SetVelocity({0, 0, 30});
    Steps(60);
    EXPECT_LT(rb->Position().z, 5.0f);
    // Even much faster, and with a discrete body, it stays on this side.
    rb->SetPosition({0, 0, 0});
    // The first impact may have left a turn or spin, so both are cleared before the second run. At
    // 300 m/s a step covers 5 m, more than the box's depth and the wall together.
    rb->SetRotation(Quaternion::identity());
    rb->SetAngularVelocity(Vector3::zero());
    rb->SetVelocity({0, 0, 300});
    Steps(30);
    EXPECT_LT(rb->Position().z, 5.0f);
}

TEST_F(RigidbodyTest, ABoxSlidesOverTheSeamsOfATriangleMeshWithoutBumping) {
    auto ice = std::make_shared<PhysicMaterial>("Ice");
    ice->dynamicFriction = 0;
    GameObject* ground = GameObject::Create("Ground");
    auto* mesh = ground->AddComponent<MeshCollider>();
    // Four seconds at 8 m/s carry the box from z = -30 to about 2, well inside a grid that reaches
    // 50 each way. The small sideways speed makes it cross the triangle edges at a slant.
    mesh->SetSharedMesh(CollisionMesh::Grid("grid", 100, 100));
    mesh->SetMaterial(ice);
    GameObject* box = Box("Box", {0.3f, 0.5f, -30}, {1, 1, 1}, true);
    box->GetComponent<BoxCollider>()->SetMaterial(ice);
    auto* rb = box->GetComponent<Rigidbody>();
    Steps(30);
    rb->SetVelocity({0.7f, 0, 8});
    float spin = 0;
    for (int i = 0; i < 240; ++i) {
        Steps(1);
        // The peak is kept for every step, since a bump at a seam could be over before the end.
        // Without friction the forward speed should hold at 8.
        spin = std::max(spin, rb->AngularVelocity().magnitude());
    }
    EXPECT_NEAR(rb->Velocity().z, 8.0f, 0.05f);
    EXPECT_LT(spin, 0.5f);
    EXPECT_NEAR(rb->Position().y, 0.5f, 0.01f);
}

TEST_F(RigidbodyTest, InterpolationBlendsTheRenderedPoseBetweenSteps) {
    Physics::SetGravity(Vector3::zero());
    AppConfig config;
    GameObject* go = Box("Box", {0, 0, 0}, {1, 1, 1}, true);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->SetVelocity({6, 0, 0});
    // Runs a whole frame instead of Steps, since the rendered pose is blended by the application's
    // loop. The last check makes sure that a step did run; otherwise both bounds would hold
    // trivially at 0.
    app_->Frames(1);
    // The rendered pose trails the simulated one by at most one step (0.1 m at 6 m/s).
    float rendered = go->GetTransform()->Position().x;
    EXPECT_LE(rendered, rb->Position().x + 1e-5f);
    EXPECT_GE(rendered, rb->Position().x - 0.1f - 1e-4f);
    EXPECT_GT(rb->Position().x, 0.0f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowCodeAndPushDynamicOnes) {
    Physics::SetGravity(Vector3::zero());
    GameObject* pusher = Box("Pusher", {0, 0, 0}, {1, 1, 1}, true);
    auto* kin = pusher->GetComponent<Rigidbody>();
    kin->SetIsKinematic(true);
    auto* ball = Box("Ball", {1.2f, 0, 0}, {1, 1, 1}, true)->GetComponent<Rigidbody>();
    for (int i = 0; i < 30; ++i) {
        // The target is set anew before each step, from where the last step left the body: 30 ×
        // 0.05 = 1.5. The 0.2 gap to the ball closes after about four steps, and from then on the
        // pusher drives it ahead.
        kin->MovePosition(kin->Position() + Vector3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(kin->Position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(pusher->GetTransform()->Position().x, 1.5f, 1e-4f);
    EXPECT_GT(ball->Position().x, 1.9f);
}

}  // namespace

}  // namespace rigidbody_test
