/*
 * Checks how a lightweight component, which is no component of a game object itself, receives
 * physics and animator callbacks. Registering puts a dispatcher of the matching kind on the
 * target's game object, and the dispatcher passes each event on to the callbacks in its list. Most
 * tests deliver a made-up collision directly through Hit, so they can count calls without a
 * simulation; the last two run frames to prove that contacts and root motion really arrive.
 * Physics settings are static and are reset around each test.
 */
#include <gtest/gtest.h>

#include "platform/core/CoreTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "runtime/AnimatorMoveEventDispatcher.h"
#include "runtime/LightweightComponent.h"
#include "runtime/OnCollisionEnterEventDispatcher.h"
#include "runtime/OnCollisionExitEventDispatcher.h"
#include "runtime/OnTriggerEnterEventDispatcher.h"

namespace lightweight_component_callbacks_test {

using namespace hitch;
using namespace hitch::platform;

namespace {

// A lightweight component that counts the callbacks it receives.
class Listener : public LightweightComponent {
public:
    int ID() const override { return 0; }
    void OnHit(Rigidbody* body, const Collision& c) {
        ++hits;
        lastBody = body;
        lastSpeed = c.RelativeVelocity().magnitude();
        // Builds a new callback equal to the registered one, since entries are matched by object
        // and method and no handle is kept. This runs while the dispatcher is going through its
        // list, so the list changes during the call.
        if (unregisterSelf) UnRegisterOnCollisionEnterEvent(body, CollisionCallback(this, &Listener::OnHit));
    }
    void OnEnter(Rigidbody*, Collider* other) {
        ++enters;
        lastOther = other;
    }
    void OnMove(Animator* a) {
        ++moves;
        lastAnimator = a;
    }
    int hits = 0, enters = 0, moves = 0;
    float lastSpeed = 0;
    bool unregisterSelf = false;
    Rigidbody* lastBody = nullptr;
    Collider* lastOther = nullptr;
    Animator* lastAnimator = nullptr;
};

class LightweightComponentCallbacksTest : public ::testing::Test {
protected:
    // The settings outlive the test that changed them, such as the one that switches gravity off.
    void TearDown() override { Physics::ResetSettings(); }
    void SetUp() override {
        Physics::ResetSettings();
        // Connects physics to the frames of the app, which the test with real contacts relies on.
        Physics::InstallLoopHooks();
        body = GameObject::Create("Body");
        rb = body->AddComponent<Rigidbody>();
        body->AddComponent<BoxCollider>();
    }
    // Delivers a collision record straight to the object's dispatcher.
    void Hit() {
        // The relative velocity of {0, 0, 3} is what listeners see as a speed of 3.
        Collision c(nullptr, nullptr, {0, 0, 3}, {}, {}, false);
        // Without a dispatcher on the object nobody is listening, and the hit is dropped.
        if (auto* d = body->GetComponent<OnCollisionEnterEventDispatcher>()) d->OnCollisionEnter(c);
    }
    platform::test::HeadlessApp app;
    GameObject* body = nullptr;
    Rigidbody* rb = nullptr;
    Listener a, b;
};

TEST_F(LightweightComponentCallbacksTest, NullTargetsAndMissingDispatchersAddNothing) {
    a.RegisterOnCollisionEnterEvent(nullptr, {&a, &Listener::OnHit});
    a.RegisterOnAnimatorMoveEvent(nullptr, {&a, &Listener::OnMove});
    a.UnRegisterOnCollisionEnterEvent(rb, {&a, &Listener::OnHit});
    a.UnRegisterOnTriggerEnterEvent(rb, {&a, &Listener::OnEnter});
    // The count shows that no dispatcher was added, neither by registering on null nor by
    // unregistering something that was never registered.
    EXPECT_EQ(body->Components().size(), 3u);  // transform, body, box
}

TEST_F(LightweightComponentCallbacksTest, RegisteringAddsOneDispatcherPerKindOnTheBodysObject) {
    a.RegisterOnCollisionEnterEvent(rb, {&a, &Listener::OnHit});
    b.RegisterOnCollisionEnterEvent(rb, {&b, &Listener::OnHit});
    a.RegisterOnTriggerEnterEvent(rb, {&a, &Listener::OnEnter});
    auto* d = body->GetComponent<OnCollisionEnterEventDispatcher>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetRigidbody(), rb);
    // Both listeners share one dispatcher; a second registration of the same kind adds an entry,
    // not another component.
    EXPECT_EQ(d->ListenerCount(), 2u);
    EXPECT_NE(body->GetComponent<OnTriggerEnterEventDispatcher>(), nullptr);
    // The kinds are independent: only those that were registered for get a dispatcher.
    EXPECT_EQ(body->GetComponent<OnCollisionExitEventDispatcher>(), nullptr);
    Hit();
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(b.hits, 1);
    EXPECT_EQ(a.lastBody, rb);
    EXPECT_FLOAT_EQ(a.lastSpeed, 3);
}

TEST_F(LightweightComponentCallbacksTest,
       ACallbackThatUnregistersItselfIsNotCalledAgainAndTheOthersStillAre) {
    a.unregisterSelf = true;
    a.RegisterOnCollisionEnterEvent(rb, {&a, &Listener::OnHit});
    b.RegisterOnCollisionEnterEvent(rb, {&b, &Listener::OnHit});
    Hit();
    Hit();
    // The first hit removes `a` in the middle of the delivery. `b` comes after it in the list and
    // must not be skipped, so it counts both hits.
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(b.hits, 2);
}

TEST_F(LightweightComponentCallbacksTest, TwiceRegisteredAndOnceUnregisteredIsCalledOncePerEvent) {
    a.RegisterOnCollisionEnterEvent(rb, {&a, &Listener::OnHit});
    a.RegisterOnCollisionEnterEvent(rb, {&a, &Listener::OnHit});
    Hit();
    // The same callback may be entered twice and is then called twice. Unregistering takes out one
    // entry only, so the next hit adds one more and makes 3.
    EXPECT_EQ(a.hits, 2);
    a.UnRegisterOnCollisionEnterEvent(rb, {&a, &Listener::OnHit});
    Hit();
    EXPECT_EQ(a.hits, 3);
}

TEST_F(LightweightComponentCallbacksTest, DisablingAnObjectWithOnlyEmptyEntriesDestroysItsDispatcher) {
    a.RegisterOnCollisionEnterEvent(rb, {&a, &Listener::OnHit});
    b.RegisterOnTriggerEnterEvent(rb, {&b, &Listener::OnEnter});
    auto* first = body->GetComponent<OnCollisionEnterEventDispatcher>();
    // Unregistering alone leaves the dispatcher on the object. It is destroyed when the object is
    // disabled and no listener is left in it.
    a.UnRegisterOnCollisionEnterEvent(rb, {&a, &Listener::OnHit});
    body->SetActive(false);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_FALSE(body->GetComponent<OnTriggerEnterEventDispatcher>() == nullptr);  // still has a listener
    body->SetActive(true);
    a.RegisterOnCollisionEnterEvent(rb, {&a, &Listener::OnHit});
    auto* second = body->GetComponent<OnCollisionEnterEventDispatcher>();
    ASSERT_NE(second, nullptr);
    // Registering after that has to create a new dispatcher instead of finding the destroyed one,
    // and the hit below proves that it works.
    EXPECT_NE(second, first);
    Hit();
    EXPECT_EQ(a.hits, 1);
}

TEST_F(LightweightComponentCallbacksTest, ContactsOfTheSimulationReachTheCallbacks) {
    // Without gravity the body moves along z only and meets the area and the wall head-on.
    Physics::SetGravity(Vector3::zero());
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform()->SetPosition({0, 0, 3});
    // 1 thick and centred at 3, so the near face of the wall is at 2.5. The area spans 0.95 to
    // 1.45 and is entered first.
    wall->AddComponent<BoxCollider>()->SetSize({10, 10, 1});
    wall->SetLayer(6);
    GameObject* area = GameObject::Create("Area");
    area->GetTransform()->SetPosition({0, 0, 1.2f});
    auto* areaBox = area->AddComponent<BoxCollider>();
    // A trigger reports the entry but does not hold the body back, so the body goes on to the
    // wall.
    areaBox->SetIsTrigger(true);
    areaBox->SetSize({4, 4, 0.5f});
    a.RegisterOnCollisionEnterEvent(rb, {&a, &Listener::OnHit});
    a.RegisterOnTriggerEnterEvent(rb, {&a, &Listener::OnEnter});
    rb->SetVelocity({0, 0, 8});
    // 30 frames are half a second, in which a speed of 8 covers up to 4 units, enough to reach the
    // wall.
    app.Frames(30);
    EXPECT_EQ(a.enters, 1);
    EXPECT_EQ(a.lastOther, areaBox);
    EXPECT_EQ(a.hits, 1);
    // The speed reported is the one of the approach, not what is left of it after the impact.
    EXPECT_NEAR(a.lastSpeed, 8, 0.3f);
}

TEST_F(LightweightComponentCallbacksTest, TheAnimatorsRootMotionGoesToTheCallbacks) {
    GameObject* go = GameObject::Create("Animated");
    auto* animator = go->AddComponent<Animator>();
    animator->SetRootVelocity({0, 0, 2});
    a.RegisterOnAnimatorMoveEvent(animator, {&a, &Listener::OnMove});
    app.Frames(2);
    EXPECT_EQ(a.moves, 2);
    EXPECT_EQ(a.lastAnimator, animator);
    // The motion of a single frame: 2 units per second over 1/60 s, about 0.033. It does not add
    // up over the two frames.
    EXPECT_NEAR(animator->DeltaPosition().z, 2.0f / 60.0f, 1e-4f);
    EXPECT_EQ(go->GetTransform()->Position(), Vector3::zero());  // the listener took the motion over
}

}  // namespace

}  // namespace lightweight_component_callbacks_test
