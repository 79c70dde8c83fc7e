/*
 * Tests the Composer stage, which turns a camera at a fixed place toward its look-at target. The
 * fixture switches damping off so that one frame is enough to centre the target, and the damping
 * test turns it back on. Aim is judged by the angle between the output camera's view axis and the
 * point.
 */
#include "VcamTestSupport.h"
#include "platform/vcam/Composer.h"

namespace composer_test {

using namespace hitch::platform;
using test::ExpectNear;

namespace {

class ComposerTest : public test::VcamFixture {
protected:
    ComposerTest() {
        target = GameObject::Create("Target")->GetTransform();
        camera = StaticCamera("Aim", {4, 8, -12});
        camera->SetLookAt(target);
        aim = camera->GetGameObject()->AddComponent<Composer>();
        aim->SetHorizontalDamping(0);
        aim->SetVerticalDamping(0);
    }
    // Angle between the view axis and the direction to the point, degrees.
    float OffCentre(Vector3 point) const {
        return Vector3::Angle(CameraRotation() * Vector3::forward(), point - CameraPosition());
    }
    Transform* target = nullptr;
    VirtualCamera* camera = nullptr;
    Composer* aim = nullptr;
};

}  // namespace

TEST_F(ComposerTest, CentresTheLookAtPointWithTheOffsetInTheTargetFrame) {
    target->SetPositionAndRotation({1, 0, 3}, Quaternion::Euler(0, 90, 0));
    aim->SetTrackedObjectOffset({0, 2, 2});
    app.Frames(1);
    const Vector3 point{3, 2, 3};  // +z of a target turned 90° is +x
    EXPECT_NEAR(OffCentre(point), 0, 0.05f);
    ExpectNear(camera->State().referenceLookAt, point);
    // A right vector with no vertical part means the camera hasn't rolled.
    EXPECT_NEAR((CameraRotation() * Vector3::right()).y, 0, 1e-5f);  // horizon level
}

TEST_F(ComposerTest, DampingTurnsTowardTheTargetOverTime) {
    aim->SetHorizontalDamping(0.5f);
    aim->SetVerticalDamping(0.5f);
    app.Frames(1);  // first frame: no damping
    EXPECT_NEAR(OffCentre(target->Position()), 0, 0.05f);
    target->SetPosition({20, 0, 0});
    app.Frames(1);
    // After the jump one frame leaves more than five degrees to go, so the turn is gradual.
    EXPECT_GT(OffCentre(target->Position()), 5);
    app.Frames(60);
    EXPECT_NEAR(OffCentre(target->Position()), 0, 0.05f);
}

TEST_F(ComposerTest, StandingOnThePointKeepsTheRotation) {
    camera->GetTransform()->SetRotation(Quaternion::Euler(0, 30, 0));
    // The target is now exactly at the camera's position, which leaves no direction to aim along,
    // so the camera's own rotation has to survive.
    target->SetPosition({4, 8, -12});
    app.Frames(1);
    EXPECT_TRUE(CameraRotation() == Quaternion::Euler(0, 30, 0));
}

}  // namespace composer_test
