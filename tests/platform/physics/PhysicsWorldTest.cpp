/*
 * Checks which contact and trigger events the physics world sends, to whom, how often and with
 * what data. Each test puts listeners on objects, steps the world, and compares the recorded
 * entries with the expected order or count. Repeated stays are folded together by Sequence(), so
 * the exact number of steps in contact does not matter. Most scenes switch gravity off so that
 * speeds and distances stay simple to work out.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace physics_world_test {

using namespace hitch::platform;
using hitch::platform::test::ContactLog;
using hitch::platform::test::PhysicsTest;

namespace {

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, AContactEntersStaysAndExitsOncePerBodyPair) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    // A body of two boxes: both touch the ground, still one pair.
    GameObject* body = Box("Body", {0, 1.5f, 0}, {1, 1, 1}, true);
    // The child has no Rigidbody, so its box joins the parent's body. It is level with the first
    // box, and both land together; counting collider pairs instead of body pairs would give two
    // enters.
    GameObject* second = GameObject::Create("Second", body->GetTransform());
    second->GetTransform()->SetLocalPosition({2, 0, 0});
    second->AddComponent<BoxCollider>();
    auto* log = body->AddComponent<ContactLog>();
    Steps(90);
    EXPECT_EQ(log->Count("CollisionEnter"), 1);
    EXPECT_EQ(groundLog->Count("CollisionEnter"), 1);
    EXPECT_GE(log->Count("CollisionStay"), 1);
    EXPECT_EQ(log->entries.front().other, ground->GetComponent<BoxCollider>());
    EXPECT_GE(log->entries.front().contacts, 1);
    // Lifting the body well clear ends the contact. The exact sequence also proves that contact
    // did not break and start again while the body rested, since that would add a second enter.
    body->GetComponent<Rigidbody>()->SetPosition({0, 5, 0});
    Steps(2);
    EXPECT_EQ(log->Sequence(), "CollisionEnter, CollisionStay, CollisionExit");
    EXPECT_EQ(groundLog->Sequence(), "CollisionEnter, CollisionStay, CollisionExit");
}

// The box's front starts at z = 0.5 and the wall's face is at 2.5, so 2 m at 10 m/s take 0.2 s, or
// 12 of the 30 steps. The event must carry the 10 m/s from before the hit, although the velocity
// read afterwards is already near zero.
TEST_F(ContactTest, AHeadOnHitReportsTheApproachSpeedBeforeTheSolver) {
    Physics::SetGravity(Vector3::zero());
    Box("Wall", {0, 0, 3}, {10, 10, 1}, false);
    GameObject* box = Box("Box", {0, 0, 0}, {1, 1, 1}, true, 500);
    auto* log = box->AddComponent<ContactLog>();
    box->GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    Steps(30);
    ASSERT_EQ(log->Count("CollisionEnter"), 1);
    EXPECT_NEAR(log->entries.front().relativeSpeed, 10.0f, 0.3f);
    EXPECT_LT(box->GetComponent<Rigidbody>()->Velocity().z, 1.0f);  // the wall did stop it
}

// The speed is relative: 5 - (-5) = 10, not the 5 of either body. The facing sides are 3 m apart
// and meet after about 18 of the 40 steps.
TEST_F(ContactTest, TwoMovingBodiesReportTheirClosingSpeed) {
    Physics::SetGravity(Vector3::zero());
    GameObject* a = Box("A", {-2, 0, 0}, {1, 1, 1}, true);
    GameObject* b = Box("B", {2, 0, 0}, {1, 1, 1}, true);
    auto* logA = a->AddComponent<ContactLog>();
    auto* logB = b->AddComponent<ContactLog>();
    a->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    b->GetComponent<Rigidbody>()->SetVelocity({-5, 0, 0});
    Steps(40);
    ASSERT_EQ(logA->Count("CollisionEnter"), 1);
    ASSERT_EQ(logB->Count("CollisionEnter"), 1);
    EXPECT_NEAR(logA->entries.front().relativeSpeed, 10.0f, 0.3f);
    EXPECT_EQ(logA->entries.front().other, b->GetComponent<BoxCollider>());
    EXPECT_EQ(logB->entries.front().other, a->GetComponent<BoxCollider>());
}

// The car's front touches the area after 1.5 m and its rear leaves after 4.5 m, about 45 steps at
// 0.1 m each. The 120 steps cover the whole passage, so the exit is included.
TEST_F(ContactTest, TriggersReportEnterStayExitToBothSides) {
    Physics::SetGravity(Vector3::zero());
    GameObject* area = Box("Area", {0, 0, 0}, {2, 2, 2}, false);
    area->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* areaLog = area->AddComponent<ContactLog>();
    GameObject* car = Box("Car", {-3, 0, 0}, {1, 1, 1}, true);
    auto* carLog = car->AddComponent<ContactLog>();
    car->GetComponent<Rigidbody>()->SetVelocity({6, 0, 0});
    Steps(120);
    EXPECT_EQ(areaLog->Sequence(), "TriggerEnter, TriggerStay, TriggerExit");
    EXPECT_EQ(carLog->Sequence(), "TriggerEnter, TriggerStay, TriggerExit");
    EXPECT_EQ(carLog->entries.front().other, area->GetComponent<BoxCollider>());
    EXPECT_EQ(areaLog->entries.front().other, car->GetComponent<BoxCollider>());
    // Passing through: the trigger did not stop it.
    EXPECT_NEAR(car->GetComponent<Rigidbody>()->Velocity().x, 6.0f, 1e-3f);
    EXPECT_EQ(carLog->Count("CollisionEnter"), 0);
}

// The wall lies within the area from the start, but neither has a Rigidbody, so the overlap must
// not raise an event.
TEST_F(ContactTest, StaticTriggersIgnoreStaticColliders) {
    GameObject* area = Box("Area", {0, 0, 0}, {2, 2, 2}, false);
    area->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* log = area->AddComponent<ContactLog>();
    Box("Wall", {0.5f, 0, 0}, {1, 1, 1}, false);
    Steps(5);
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(ContactTest, ABodysChildTriggerHearsItsEventsAndSoDoesTheBody) {
    Physics::SetGravity(Vector3::zero());
    GameObject* car = Box("Car", {0, 0, 0}, {1, 1, 1}, true);
    GameObject* sensor = GameObject::Create("Sensor", car->GetTransform());
    // With radius 2 the sensor covers the post at x 1.7 to 1.9, while the car's own box ends at
    // 0.5. The event can therefore only come from the child, and both the child and the body that
    // carries it must hear it.
    auto* sphere = sensor->AddComponent<SphereCollider>();
    sphere->SetRadius(2);
    sphere->SetIsTrigger(true);
    auto* carLog = car->AddComponent<ContactLog>();
    auto* sensorLog = sensor->AddComponent<ContactLog>();
    GameObject* post = Box("Post", {1.8f, 0, 0}, {0.2f, 0.2f, 0.2f}, false);
    Steps(2);
    EXPECT_EQ(carLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(sensorLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(sensorLog->entries.front().other, post->GetComponent<BoxCollider>());
    EXPECT_EQ(carLog->Count("CollisionEnter"), 0);  // the body's box is not near the post
    // The trigger follows the body.
    car->GetComponent<Rigidbody>()->SetPosition({10, 0, 0});
    // The post is now about 8 m from the car, far outside the sensor's radius, so the child
    // trigger must have moved along with the body.
    Steps(2);
    EXPECT_EQ(sensorLog->Count("TriggerExit"), 1);
}

TEST_F(ContactTest, IgnoredLayersNeverCollide) {
    Physics::IgnoreLayerCollision(8, 9);
    GameObject* ground = Ground();
    ground->SetLayer(9);
    GameObject* ghost = Box("Ghost", {0, 1, 0}, {1, 1, 1}, true);
    ghost->SetLayer(8);
    GameObject* solid = Box("Solid", {3, 1, 0}, {1, 1, 1}, true);
    solid->SetLayer(8);
    // One step first, so that the world already knows these bodies when the matrix and a layer are
    // changed.
    Steps(1);
    Physics::IgnoreLayerCollision(8, 9, false);  // a change of the matrix applies to existing pairs
    Physics::IgnoreLayerCollision(8, 9, true);
    solid->SetLayer(0);  // and so does a change of layer
    Steps(90);
    // The ghost still falls through after its pair was allowed and ignored again without a step
    // between. The solid box, now outside layer 8, lands at its half height of 0.5.
    EXPECT_LT(ghost->GetComponent<Rigidbody>()->Position().y, -2.0f);
    EXPECT_NEAR(solid->GetComponent<Rigidbody>()->Position().y, 0.5f, 0.02f);
    // The rule was set as (8, 9) and is read as (9, 8): the order of the layers must not matter,
    // and the mask of layer 8 must have bit 9 cleared.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_EQ(Physics::GetLayerCollisionMask(8) & (1 << 9), 0);
}

// Destroys the other side's object from inside a callback.
struct Destroyer : Component, CollisionListener {
    void OnCollisionEnter(const Collision& c) override { Object::Destroy(c.GetGameObject()); }
};

// The boxes are 1 wide and 0.9 apart, so they overlap by 0.1 and the contact starts in the first
// step.
TEST_F(ContactTest, ADestroyedObjectReceivesNothingMore) {
    Physics::SetGravity(Vector3::zero());
    GameObject* a = Box("A", {0, 0, 0}, {1, 1, 1}, true);
    GameObject* b = Box("B", {0.9f, 0, 0}, {1, 1, 1}, true);
    a->AddComponent<Destroyer>();
    auto* logB = b->AddComponent<ContactLog>();
    Steps(1);
    // A's callback ran first (lower serial) and destroyed B: B heard nothing.
    EXPECT_TRUE(b->IsDestroyed());
    EXPECT_TRUE(logB->entries.empty());
    // B is first stepped while destroyed but not yet released, then again after its release, so
    // both phases are covered.
    Steps(3);
    app_->Frames(1);  // released at the end of the frame
    Steps(3);
}

TEST_F(ContactTest, ADisabledColliderEndsItsContactsWithAnExit) {
    GameObject* ground = Ground();
    // The log is on the ground, the side that stays enabled, and must hear the exit even though
    // the contact ended by switching off the other collider and not by movement.
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, true);
    Steps(3);
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(groundLog->Sequence(), "CollisionEnter, CollisionStay, CollisionExit");
}

}  // namespace

}  // namespace physics_world_test
