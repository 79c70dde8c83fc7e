#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/physics/ConfigurableJoint.h"

namespace configurable_joint_test {

using namespace hitch::platform;
using hitch::platform::test::ContactLog;
using hitch::platform::test::PhysicsTest;

namespace {

class ConfigurableJointTest : public PhysicsTest {
protected:
    // A heavy trailer hanging on a hitch at the back of a truck that is held in place.
    void Couple() {
        truck = Box("Truck", {0, 2, 0}, {2, 1, 4}, true, 2000);
        truck->GetComponent<Rigidbody>()->SetIsKinematic(true);
        trailer = Box("Trailer", {0, 2, -4.5f}, {2, 1, 4}, true, 1500);
        joint = trailer->AddComponent<ConfigurableJoint>();
        joint->SetXMotion(ConfigurableJointMotion::Locked);
        joint->SetYMotion(ConfigurableJointMotion::Locked);
        joint->SetZMotion(ConfigurableJointMotion::Locked);
        joint->SetAnchor({0, 0, 2.25f});            // front of the trailer
        joint->SetConnectedAnchor({0, 0, -2.25f});  // back of the truck
        joint->SetConnectedBody(truck->GetComponent<Rigidbody>());
    }
    GameObject* truck = nullptr;
    GameObject* trailer = nullptr;
    ConfigurableJoint* joint = nullptr;
};

TEST_F(ConfigurableJointTest, AnchorsStayTogetherUnderASteadyLoad) {
    // Towing: the truck is driven by a steady force and turns; the trailer drags on the ground.
    Ground();
    Couple();
    ASSERT_TRUE(joint->IsConnected());
    auto* pull = truck->GetComponent<Rigidbody>();
    pull->SetIsKinematic(false);
    auto* rb = trailer->GetComponent<Rigidbody>();
    Steps(30);  // settle onto the ground
    float worst = 0;
    for (int i = 0; i < 240; ++i) {
        pull->AddForce(pull->Rotation() * Vector3(0, 0, 40000));
        if (i > 120) pull->AddTorque({0, 6000, 0});
        Steps(1);
        worst = std::max(worst, (joint->WorldAnchor() - joint->WorldConnectedAnchor()).magnitude());
    }
    EXPECT_LT(worst, 0.005f);
    EXPECT_GT(rb->Position().z, 2.0f);  // it came along
    EXPECT_GT(pull->Velocity().magnitude(), 3.0f);
}

TEST_F(ConfigurableJointTest, AKinematicBodyMovedByCodeDragsItsJointedBodyWithoutLagOrLead) {
    Physics::SetGravity(Vector3::zero());
    Couple();
    auto* kin = truck->GetComponent<Rigidbody>();
    float worst = 0;
    for (int i = 0; i < 60; ++i) {
        kin->MovePosition(kin->Position() + Vector3(0, 0, 0.1f));
        kin->MoveRotation(Quaternion::Euler(0, static_cast<float>(i) * 0.5f, 0));
        Steps(1);
        worst = std::max(worst, (joint->WorldAnchor() - joint->WorldConnectedAnchor()).magnitude());
    }
    EXPECT_LT(worst, 0.005f);
    EXPECT_NEAR(kin->Position().z, 6.0f, 1e-3f);
}

TEST_F(ConfigurableJointTest, RebuildingABodyKeepsTheJointsRestPose) {
    Physics::SetGravity(Vector3::zero());
    Couple();
    joint->SetAngularYMotion(ConfigurableJointMotion::Limited);
    joint->angularYLimit.limit = 5;
    joint->ApplySettings();
    auto* rb = trailer->GetComponent<Rigidbody>();
    rb->SetAngularVelocity({0, 0.5f, 0});  // swings to the limit
    Steps(60);
    Quaternion swung = rb->Rotation();
    float angle = Quaternion::Angle(swung, Quaternion::identity());
    EXPECT_NEAR(angle, 5.0f, 1.0f);
    truck->GetComponent<Rigidbody>()->SetMass(2500);  // rebuilds the truck's body and the joint
    rb->SetAngularVelocity({0, 0.5f, 0});
    Steps(60);
    EXPECT_NEAR(Quaternion::Angle(rb->Rotation(), Quaternion::identity()), angle,
                1.0f);  // same limit as before
}

TEST_F(ConfigurableJointTest, DestroyingTheConnectedBodyLetsGoAndNothingDangles) {
    Couple();
    GameObject* second = Box("Second", {0, 2, -9}, {2, 1, 4}, true, 500);
    auto* link = second->AddComponent<ConfigurableJoint>();
    link->SetConnectedBody(trailer->GetComponent<Rigidbody>());
    Steps(2);
    ASSERT_TRUE(joint->IsConnected());
    ASSERT_TRUE(link->IsConnected());
    Object::Destroy(trailer);  // in the middle of the chain
    app_->Frames(1);           // released at the end of the frame
    Steps(2);
    EXPECT_FALSE(link->IsConnected());
    EXPECT_EQ(link->ConnectedBody(), nullptr);
    float before = second->GetComponent<Rigidbody>()->Position().y;
    Steps(30);
    EXPECT_LT(second->GetComponent<Rigidbody>()->Position().y, before - 0.5f);
}

TEST_F(ConfigurableJointTest, AHangingLoadStaysOnItsHitch) {
    Couple();
    auto* rb = trailer->GetComponent<Rigidbody>();
    rb->SetAngularDrag(5);
    Steps(240);  // swing out and settle
    float worst = 0;
    for (int i = 0; i < 60; ++i) {
        rb->AddForce({0, -20000, 0});
        Steps(1);
        worst = std::max(worst, (joint->WorldAnchor() - joint->WorldConnectedAnchor()).magnitude());
    }
    EXPECT_LT(worst, 0.005f);
}

TEST_F(ConfigurableJointTest, JointedBodiesDoNotCollideAndClearingTheBodyFreesTheTrailer) {
    Couple();
    auto* log = trailer->AddComponent<ContactLog>();
    // Overlapping the truck a little: no contact between the coupled pair.
    trailer->GetComponent<Rigidbody>()->SetPosition({0, 2, -3.9f});
    joint->SetConnectedAnchor({0, 0, -1.65f});
    Steps(30);
    EXPECT_EQ(log->Count("CollisionEnter"), 0);
    joint->SetConnectedBody(nullptr);
    EXPECT_FALSE(joint->IsConnected());
    float before = trailer->GetComponent<Rigidbody>()->Position().y;
    Steps(30);
    EXPECT_LT(trailer->GetComponent<Rigidbody>()->Position().y, before - 1.0f);  // falls freely, never pinned
}

TEST_F(ConfigurableJointTest, LimitedAndLockedRotationsHoldTheirAngles) {
    Couple();
    joint->SetAngularXMotion(ConfigurableJointMotion::Limited);
    joint->lowAngularXLimit.limit = -10;
    joint->highAngularXLimit.limit = 10;
    joint->SetAngularYMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularZMotion(ConfigurableJointMotion::Locked);
    Steps(120);
    // Pitch about the joint's x axis stops at the limit instead of hanging straight down.
    Vector3 forward = trailer->GetComponent<Rigidbody>()->Rotation() * Vector3::forward();
    float pitch = std::asin(forward.y) * 57.29578f;
    EXPECT_NEAR(std::fabs(pitch), 10.0f, 1.0f);
}

}  // namespace

}  // namespace configurable_joint_test
