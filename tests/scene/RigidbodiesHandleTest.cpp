/*
 * Checks that a handle can record a group of rigid bodies and later put them back where they were,
 * at rest and asleep. Each test builds boxes under a shared shelf object, records them, disturbs
 * them by simulation or by hand, and then resets. What is restored is the parent, the local pose
 * and the scale as they were when recorded, so the order of recording and changing matters.
 */
#include <gtest/gtest.h>

#include "platform/core/CoreTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "scene/RigidbodiesHandle.h"

namespace rigidbodies_handle_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

class RigidbodiesHandleTest : public ::testing::Test {
protected:
    // Physics settings are global, so they are reset after each test as well as before it.
    void TearDown() override { Physics::ResetSettings(); }
    void SetUp() override {
        Physics::ResetSettings();
        // Ties the simulation to the app's frames; the bodies fall only because of this.
        Physics::InstallLoopHooks();
        shelf = GameObject::Create("Shelf");
        // Raised to 2 m, so a body at local (1, 0, 0) has the world position (1, 2, 0).
        shelf->GetTransform()->SetPosition({0, 2, 0});
    }
    Rigidbody* Prop(const char* name, Vector3 localPosition, Vector3 scale) {
        GameObject* go = GameObject::Create(name, shelf->GetTransform());
        go->GetTransform()->SetLocalPosition(localPosition);
        go->GetTransform()->SetLocalScale(scale);
        go->AddComponent<BoxCollider>();
        return go->AddComponent<Rigidbody>();
    }
    platform::test::HeadlessApp app;
    GameObject* shelf = nullptr;
};

TEST_F(RigidbodiesHandleTest, ResetPutsTheBodiesBackAtRestAndAsleep) {
    Rigidbody* a = Prop("A", {1, 0, 0}, {1, 1, 1});
    Rigidbody* b = Prop("B", {-1, 0, 0}, {0.5f, 0.5f, 0.5f});
    RigidbodiesHandle handle;
    handle.RecordRigidbodies({a, b});
    app.Frames(30);  // they fall
    // Detached on purpose: the reset has to restore the parent too, since the recorded position is
    // relative to it.
    a->GetTransform()->SetParent(nullptr);
    b->SetAngularVelocity({3, 0, 0});
    ASSERT_LT(a->Position().y, 1.5f);
    std::vector<Rigidbody*> called;
    handle.ResetRigidbodies([&](Rigidbody* r) { called.push_back(r); });
    // The callback runs once per body, in the order they were recorded.
    EXPECT_EQ(called, (std::vector<Rigidbody*>{a, b}));
    EXPECT_EQ(a->GetTransform()->Parent(), shelf->GetTransform());
    EXPECT_EQ(a->GetTransform()->LocalPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(a->Position(), Vector3(1, 2, 0));  // the simulation sees the reset at once
    EXPECT_EQ(a->Velocity(), Vector3::zero());
    EXPECT_EQ(b->AngularVelocity(), Vector3::zero());
    EXPECT_TRUE(a->IsSleeping());
    EXPECT_TRUE(b->IsSleeping());
    app.Frames(5);
    EXPECT_EQ(a->Position(), Vector3(1, 2, 0));  // asleep: it stays until something wakes it
}

TEST_F(RigidbodiesHandleTest, ASecondRecordingReplacesTheFirstWithItsOwnScales) {
    Rigidbody* a = Prop("A", {1, 0, 0}, {1, 1, 1});
    Rigidbody* b = Prop("B", {-1, 0, 0}, {2, 2, 2});
    RigidbodiesHandle handle;
    handle.RecordRigidbodies({a});
    // Changed before recording, so 3 is the scale to restore and not the 2 it was created with.
    // The 1 set later equals the first body's scale, so a scale left over from the first recording
    // would be noticed.
    b->GetTransform()->SetLocalScale({3, 3, 3});
    handle.RecordRigidbodies({b});
    a->GetTransform()->SetLocalPosition({5, 5, 5});
    b->GetTransform()->SetLocalScale({1, 1, 1});
    handle.ResetRigidbodies();
    ASSERT_EQ(handle.Rigidbodies().size(), 1u);
    EXPECT_EQ(b->GetTransform()->LocalScale(), Vector3(3, 3, 3));
    EXPECT_EQ(a->GetTransform()->LocalPosition(), Vector3(5, 5, 5));  // no longer recorded
}

TEST_F(RigidbodiesHandleTest, ADestroyedBodyIsSkipped) {
    Rigidbody* a = Prop("A", {1, 0, 0}, {1, 1, 1});
    Rigidbody* b = Prop("B", {-1, 0, 0}, {1, 1, 1});
    RigidbodiesHandle handle;
    handle.RecordRigidbodies({a, b});
    // Destruction takes effect when the next frame runs, so one frame passes before the reset.
    Object::Destroy(a->GetGameObject());
    app.Frames(1);  // released
    b->GetTransform()->SetLocalPosition({0, 3, 0});
    int calls = 0;
    handle.ResetRigidbodies([&](Rigidbody*) { ++calls; });
    // The destroyed body comes first in the list, so this also shows that skipping it does not end
    // the reset early.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(b->GetTransform()->LocalPosition(), Vector3(-1, 0, 0));
}

}  // namespace

}  // namespace rigidbodies_handle_test
