/*
 * Places a camera above its target with LookDownBody and checks the output pose in two modes:
 * offset and screen-up taken from the target's heading, then a world-axis offset with the view
 * aimed at the target.
 */
#include "VcamTestSupport.h"
#include "platform/vcam/LookDownBody.h"

namespace look_down_body_test {

using namespace hitch::platform;
using test::ExpectNear;

TEST(LookDownBodyTest, LooksStraightDownWithTheHeadingAtTheTop) {
    test::HeadlessApp app;
    auto* brain = GameObject::Create("Main Camera")->AddComponent<CameraBrain>();
    Transform* target = GameObject::Create("Target")->GetTransform();
    // The 10 degrees of pitch must not show in the result; just the 90-degree yaw counts, making
    // the heading +x.
    target->SetPositionAndRotation({5, 1, 5}, Quaternion::Euler(10, 90, 0));
    auto* camera = GameObject::Create("LookDown")->AddComponent<VirtualCamera>();
    camera->SetFollow(target);
    auto* body = camera->GetGameObject()->AddComponent<LookDownBody>();
    body->SetFollowOffset({0, 20, 0});
    app.Frames(1);
    const Transform* out = brain->GetTransform();
    ExpectNear(out->Position(), {5, 21, 5});
    ExpectNear(out->Forward(), {0, -1, 0});
    ExpectNear(out->Up(), {1, 0, 0});  // the target's heading

    body->SetBindToTargetHeading(false);
    body->SetFollowOffset({0, 20, -5});  // world axes now
    // Drops the previous pose, so one frame is enough to reach the new one.
    camera->InvalidatePreviousState();
    app.Frames(1);
    ExpectNear(out->Position(), {5, 21, 0});
    EXPECT_NEAR(Vector3::Angle(out->Forward(), target->Position() - out->Position()), 0, 0.05f);
}

}  // namespace look_down_body_test
