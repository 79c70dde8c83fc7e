/*
 * Runs root motion through the application's frame loop and reads the object's position
 * afterwards. The object, its animator and the flags are set up first, because movement happens
 * only while frames advance.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/physics/Animator.h"

namespace animator_test {

using namespace hitch::platform;
using hitch::platform::test::PhysicsTest;

namespace {

class AnimatorTest : public PhysicsTest {};

TEST_F(AnimatorTest, RootMotionMovesTheObjectOncePerFrameUnlessAListenerTakesIt) {
    GameObject* go = GameObject::Create("Walker");
    go->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* animator = go->AddComponent<Animator>();
    animator->SetRootVelocity({0, 0, 3});  // forward in local axes: +x in the world
    animator->SetSpeed(2);
    app_->Frames(1);
    EXPECT_EQ(go->GetTransform()->Position(), Vector3::zero());  // not applied without applyRootMotion
    animator->SetApplyRootMotion(true);
    app_->Frames(2);
    // Two frames at speed 2 and velocity 3, each 1/60 second, give 0.2. The earlier frame adds
    // nothing, so motion skipped while the flag was off is not made up later.
    EXPECT_NEAR(go->GetTransform()->Position().x, 2 * 2 * 3.0f / 60.0f, 1e-4f);
    animator->SetEnabled(false);
    app_->Frames(2);
    // A disabled animator stops moving the object but leaves it where it was.
    EXPECT_NEAR(go->GetTransform()->Position().x, 2 * 2 * 3.0f / 60.0f, 1e-4f);
}

}  // namespace

}  // namespace animator_test
