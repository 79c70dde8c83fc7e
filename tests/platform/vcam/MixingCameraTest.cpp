/*
 * Checks how a MixingCamera blends its child virtual cameras by weight into one state, which the
 * brain then applies to its own transform. The fixture builds two children whose position, heading
 * and field of view all differ, so a wrong blend shows in any of the three. Each test sets weights
 * by child index or by child pointer, runs a frame and only then reads the result, because the
 * pose changes during a frame and not when a weight is set.
 */
#include "VcamTestSupport.h"
#include "platform/vcam/MixingCamera.h"
#include "platform/vcam/OrbitalFollow.h"

namespace mixing_camera_test {

using namespace hitch::platform;
using test::ExpectNear;

namespace {

class MixingCameraTest : public test::VcamFixture {
protected:
    MixingCameraTest() {
        mixing = GameObject::Create("Mix")->AddComponent<MixingCamera>();
        // Being parented to the mixing camera's transform is what makes these cameras its
        // children, and the order of creation gives them the indices 0 and 1 that the tests use.
        first = StaticCamera("First", {0, 10, 0}, Quaternion::Euler(0, 0, 0), mixing->GetTransform());
        second = StaticCamera("Second", {10, 0, 0}, Quaternion::Euler(0, 90, 0), mixing->GetTransform());
        first->Lens().fieldOfView = 40;
        second->Lens().fieldOfView = 80;
    }
    MixingCamera* mixing = nullptr;
    VirtualCamera* first = nullptr;
    VirtualCamera* second = nullptr;
};

}  // namespace

TEST_F(MixingCameraTest, WeightsOneAndZeroGiveTheFirstChild) {
    mixing->SetWeight(0, 1);
    mixing->SetWeight(1, 0);
    app.Frames(1);
    EXPECT_EQ(mixing->ChildCameraCount(), 2);
    ExpectNear(CameraPosition(), {0, 10, 0});
    EXPECT_TRUE(CameraRotation() == Quaternion::identity());
    EXPECT_FLOAT_EQ(brain->CurrentCameraState().lens.fieldOfView, 40);
}

TEST_F(MixingCameraTest, EqualWeightsLieBetweenTheChildren) {
    mixing->SetWeight(first, 0.5f);
    mixing->SetWeight(second, 0.5f);
    app.Frames(1);
    // Halfway between the children on each axis: (0 + 10) / 2 and (10 + 0) / 2. The field of view
    // below follows the same rule, (40 + 80) / 2 = 60.
    ExpectNear(CameraPosition(), {5, 5, 0});
    const Quaternion r = CameraRotation();
    // The children's headings are 90 degrees apart, so 45 degrees to both of them can only be the
    // middle of the arc between them.
    EXPECT_NEAR(Quaternion::Angle(r, first->State().FinalOrientation()), 45, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(r, second->State().FinalOrientation()), 45, 0.05f);
    EXPECT_NEAR(brain->CurrentCameraState().lens.fieldOfView, 60, 1e-4f);

    // Only the ratio counts.
    mixing->SetWeight(0, 3);
    // 3 and 1 normalise to 0.75 and 0.25, so x is 0.25 * 10, y is 0.75 * 10 and the heading is
    // 0.25 * 90 = 22.5.
    mixing->SetWeight(1, 1);
    app.Frames(1);
    ExpectNear(CameraPosition(), {2.5f, 7.5f, 0});
    EXPECT_NEAR(Quaternion::Angle(CameraRotation(), Quaternion::Euler(0, 22.5f, 0)), 0, 0.05f);
}

TEST_F(MixingCameraTest, ThreeChildrenBlendByNormalisedWeights) {
    StaticCamera("Third", {0, 0, 10}, Quaternion::Euler(0, -90, 0), mixing->GetTransform());
    mixing->InvalidateChildren();
    for (int i = 0; i < 3; ++i) mixing->SetWeight(i, 2);
    app.Frames(1);
    // Three equal weights of 2 become one third each, and on each axis just one child stands at
    // 10.
    ExpectNear(CameraPosition(), {10 / 3.0f, 10 / 3.0f, 10 / 3.0f});
    EXPECT_NEAR(Quaternion::Angle(CameraRotation(), Quaternion::identity()), 0, 0.05f);  // +90 and -90 cancel
}

TEST_F(MixingCameraTest, InactiveOrZeroWeightedChildrenDropOut) {
    mixing->SetWeight(0, 1);
    mixing->SetWeight(1, 1);
    // Both weights stay at 1, but only the active child takes part, so the second one gets the
    // whole blend.
    first->GetGameObject()->SetActive(false);
    app.Frames(1);
    ExpectNear(CameraPosition(), {10, 0, 0});
    EXPECT_EQ(mixing->GetWeight(first), 1);  // indices stay with the children

    first->GetGameObject()->SetActive(true);
    mixing->SetWeight(0, 0);
    mixing->SetWeight(1, 0);
    app.Frames(1);
    ExpectNear(CameraPosition(), {0, 10, 0});  // nothing weighs: the first active child

    Object::Destroy(first->GetGameObject());
    // Two frames follow the destruction before the count is read. Only the second child is left by
    // then, so the pose must be its own.
    mixing->SetWeight(1, 1);
    app.Frames(2);
    EXPECT_EQ(mixing->ChildCameraCount(), 1);
    ExpectNear(CameraPosition(), {10, 0, 0});
}

TEST_F(MixingCameraTest, ChildrenFollowTheirOwnTargetsOrTheMixingCameras) {
    Transform* own = GameObject::Create("Own")->GetTransform();
    Transform* shared = GameObject::Create("Shared")->GetTransform();
    own->SetPosition({100, 0, 0});
    shared->SetPosition({-100, 0, 0});
    for (VirtualCamera* c : {first, second}) {
        auto* body = c->GetGameObject()->AddComponent<OrbitalFollow>();
        body->SetFollowOffset({0, 0, -5});
        // Without damping a body reaches target plus offset in the first frame, so exact positions
        // can be checked.
        body->SetDamping({0, 0, 0});
    }
    // The second child gets no target of its own and falls back to the one set on the mixing
    // camera.
    first->SetFollow(own);
    mixing->SetFollow(shared);
    mixing->SetWeight(0, 1);
    mixing->SetWeight(1, 0);
    app.Frames(1);
    ExpectNear(first->State().FinalPosition(), {100, 0, -5});
    // The second child weighs nothing, yet its own state is still brought up to date.
    ExpectNear(second->State().FinalPosition(), {-100, 0, -5});
    ExpectNear(CameraPosition(), {100, 0, -5});
}

}  // namespace mixing_camera_test
