/*
 * Checks the steady spin of a rotating object and its random starting angle, each in a headless
 * app of its own. The first case compares the angle after a few frames with rate times frame time;
 * the second looks at the rotation right after activation, before any frame has run.
 */
#include <gtest/gtest.h>

#include "../platform/core/CoreTestSupport.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "scene/TransformRotate.h"

namespace transform_rotate_test {

using namespace hitch;
using namespace hitch::platform;

TEST(TransformRotateTest, SpinsAboutItsOwnAxisAtTheGivenRate) {
    AppConfig config;
    config.frameTime = 0.1;
    platform::test::HeadlessApp app(config);
    GameObject* go = GameObject::Create("Fan");
    go->GetTransform()->SetRotation(Quaternion::Euler(Vector3(0, 90, 0)));
    auto* rotate = go->AddComponent<TransformRotate>();
    rotate->rotateAxis = Vector3::up();
    rotate->rotateSpeed = 90;
    app.Frames(5);
    // Each frame turns by 90 °/s × the frame time; the angle about up adds to the initial 90°.
    float turned = 90.0f * Time::DeltaTime();
    float expected = 90 + turned * 5;
    float angle = go->GetTransform()->EulerAngles().y;
    // With a frame time of 0.1 s, five frames of 9° add 45° to the initial 90°, giving 135°. Both
    // sides are folded into one turn, since an Euler angle can come back shifted by 360°.
    EXPECT_NEAR(std::fmod(angle + 360, 360), std::fmod(expected, 360), 0.5f) << "dt " << Time::DeltaTime();
}

TEST(TransformRotateTest, RandomInitialRotationTurnsAboutZOnEnable) {
    platform::test::HeadlessApp app;
    // A fixed seed gives the same angle on every run, so the check for a z angle other than zero
    // cannot fail by chance.
    Random::InitState(5);
    GameObject* go = GameObject::Create("Wheel");
    // The object stays inactive while the component is set up, so enabling it happens only after
    // randomInitialRotation has its value.
    go->SetActive(false);
    auto* rotate = go->AddComponent<TransformRotate>();
    rotate->randomInitialRotation = true;
    rotate->rotateSpeed = 0;
    go->SetActive(true);
    Vector3 e = go->GetTransform()->EulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.y, 0, 1e-3);
    EXPECT_GT(std::fabs(e.z), 1e-3);
}

}  // namespace transform_rotate_test
