/*
 * Drives the static Tweens scheduler through its public calls and checks the values that reach
 * setters and transforms. Most tests start a tween, chain settings onto the call, and step time by
 * hand with a scaled and an unscaled delta; the last one leaves the stepping to the app's frame
 * loop. Running tweens are shared static state, so the fixture kills what is left after each test.
 * Callbacks capture test locals by reference, so no step may run once those locals are gone.
 */
#include <gtest/gtest.h>

#include "platform/core/CoreTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace tweens_test {

using namespace hitch::platform;

namespace {

class TweensTest : public ::testing::Test {
protected:
    // Runs after the test body has returned but before app is destroyed. A tween still running
    // here, such as the endless yoyo, refers to locals that no longer exist, so it has to go
    // before anything steps it again.
    void TearDown() override { Tweens::KillAll(); }
    test::HeadlessApp app;  // for the objects; the tests step tweens by hand
};

// Expected outputs at a quarter and at half of the time. The ends are not stored, because every
// ease in the table must give 0 at 0 and 1 at 1.
struct EaseCase {
    Ease ease;
    float at25, at50;
};

}  // namespace

TEST_F(TweensTest, EasesAtKnownPoints) {
    // The back ease is t * t * (2.70158 * t - 1.70158), about -0.088 at one half, so it dips below
    // its start. OutBack is its mirror, 1 - InBack(1 - t), which is why its value at 0.25 is
    // worked out with 0.75.
    const float inBack50 = 0.25f * (2.70158f * 0.5f - 1.70158f);
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f},
        {Ease::InQuint, 0.0009765625f, 0.03125f},
        {Ease::OutQuint, 0.7626953f, 0.96875f},
        {Ease::InOutQuint, 0.015625f, 0.5f},
        {Ease::InBack, 0.0625f * (2.70158f * 0.25f - 1.70158f), inBack50},
        {Ease::OutBack, 1 - 0.5625f * (2.70158f * 0.75f - 1.70158f), 1 - inBack50},
        {Ease::InOutBack, -0.0996818f, 0.5f},
    };
    for (const EaseCase& c : cases) {
        // All rows share the assertions below, so the ease's number in the trace tells which one
        // failed.
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, 0), 0, 1e-6);
        EXPECT_NEAR(EvaluateEase(c.ease, 1), 1, 1e-6);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.at25, 1e-5);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.at50, 1e-5);
    }
    // The curve runs from 0 to 2, so half the time gives 1. A custom curve's output is used as it
    // is, not scaled to end at 1.
    const AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_NEAR(EvaluateEase(Ease::Custom, 0.5f, &curve), 1, 1e-5);
}

TEST_F(TweensTest, TheDefaultEaseIsOutQuadAndTheEndCallsComplete) {
    float value = 0;
    int updates = 0, completes = 0;
    Tweens::Float([&] { return value; }, [&](float v) { value = v; }, 10, 1)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completes; });
    // Half-way, OutQuad gives 1 - 0.5 * 0.5 = 0.75, and 0.75 of the way to 10 is 7.5.
    Tweens::Update(0.5f, 0.5f);
    EXPECT_NEAR(value, 7.5f, 1e-5);
    Tweens::Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, 10);
    // The tween ended in the step before, so this one must reach neither callback.
    Tweens::Update(0.5f, 0.5f);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweensTest, ADelayPostponesTheStartValueAndTheMotion) {
    float value = 1;
    auto h = Tweens::Float([&] { return value; }, [&](float v) { value = v; }, 3, 1)
                 .SetEase(Ease::Linear)
                 .SetDelay(0.5f);
    Tweens::Update(0.25f, 0.25f);
    value = 2;                   // changed during the delay: the tween starts from here
    Tweens::Update(0.5f, 0.5f);  // 0.25 s into the tween
    // The last step spent 0.25 s on the rest of the delay and 0.25 s on the motion: 2 + (3 - 2) *
    // 0.25. A start value read at creation would give 1.5 instead.
    EXPECT_NEAR(value, 2.25f, 1e-5);
    EXPECT_TRUE(h.IsActive());
}

TEST_F(TweensTest, AnEndlessYoyoGoesBackAndForthAndNeverCompletes) {
    bool completed = false;
    float value = 0;
    Tweens::Virtual(0, 1, 1, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo)
        .OnComplete([&] { completed = true; });
    // Odd loops run backwards: 1.25 s is a quarter into the second loop, which gives 1 - 0.25 =
    // 0.75.
    const float expected[] = {0.25f, 0.75f, 0.25f, 0.75f};  // at 0.25, 1.25, 2.25 and 3.25 s
    for (float e : expected) {
        // Only the first step is 0.25 s. The third entry is 0.25 as well, but value is 0.75 by
        // then, so it gets a full second like the others.
        Tweens::Update(e == 0.25f && value == 0 ? 0.25f : 1.0f, 0);
        EXPECT_NEAR(value, e, 1e-5);
    }
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweensTest, ScaledAndUnscaledTime) {
    float scaled = 0, unscaled = 0;
    Tweens::Virtual(0, 1, 1, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    // SetUpdate(true) makes the tween follow the second argument of Update, so it moves while the
    // first is zero.
    Tweens::Virtual(0, 1, 1, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
    Tweens::Update(0, 0.5f);  // the game is paused
    EXPECT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 0.5f, 1e-6);
}

TEST_F(TweensTest, KillByTargetWithAndWithoutCompleting) {
    Transform* a = GameObject::Create("A")->GetTransform();
    Transform* b = GameObject::Create("B")->GetTransform();
    int completes = 0;
    Tweens::Move(a, Vector3(10, 0, 0), 1).OnComplete([&] { ++completes; });
    Tweens::Scale(b, 3, 1).OnComplete([&] { ++completes; });
    Tweens::Update(0.1f, 0.1f);
    // Completing on kill jumps to the end value and calls OnComplete; the result is the number of
    // tweens killed.
    EXPECT_EQ(Tweens::Kill(a, true), 1);
    EXPECT_EQ(a->Position(), Vector3(10, 0, 0));
    EXPECT_EQ(completes, 1);
    const Vector3 scaleBefore = b->LocalScale();
    // Without the flag the scale stays where the 0.1 s step left it, and OnComplete is not called.
    EXPECT_EQ(Tweens::Kill(b), 1);
    Tweens::Update(0.5f, 0.5f);
    EXPECT_EQ(b->LocalScale(), scaleBefore);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweensTest, ATweenWhoseTargetIsDestroyedStops) {
    GameObject* go = GameObject::Create("Gone");
    bool completed = false;
    auto h = Tweens::MoveLocal(go->GetTransform(), Vector3(0, 5, 0), 1).OnComplete([&] { completed = true; });
    Tweens::Update(0.5f, 0.5f);
    Object::Destroy(go);
    // This step would carry the tween past its end at 1 s, but with the target gone it must drop
    // out without calling OnComplete.
    Tweens::Update(1, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweensTest, APathIsTravelledAtConstantSpeed) {
    Transform* t = GameObject::Create("P")->GetTransform();
    // A straight segment whose control points bunch up near the start: constant speed
    // still puts the middle of the time at the middle of the length.
    Tweens::Path(t, {Vector3(0.1f, 0, 0), Vector3(0.2f, 0, 0), Vector3(4, 0, 0)}, 2, 50)
        .SetEase(Ease::Linear);
    // Read as a cubic Bezier from the origin, these points give x = 0.6125 at parameter 0.5, so
    // using time directly as the parameter would miss the expected 2.
    Tweens::Update(1, 1);
    EXPECT_NEAR(t->Position().x, 2, 0.02f);
    Tweens::Update(1, 1);
    EXPECT_EQ(t->Position(), Vector3(4, 0, 0));
    EXPECT_THROW(Tweens::Path(t, {Vector3(1, 0, 0)}, 1), std::invalid_argument);
}

TEST_F(TweensTest, RestartLoopsAndColours) {
    Color c = Color::black();
    int completes = 0;
    Tweens::Color([&] { return c; }, [&](Color v) { c = v; }, Color::white(), 1)
        .SetEase(Ease::Linear)
        .SetLoops(2)
        .OnComplete([&] { ++completes; });
    Tweens::Update(1.5f, 1.5f);  // half-way through the second loop, which starts again from black
    EXPECT_NEAR(c.r, 0.5f, 1e-5);
    // The two loops end at 2 s. OnComplete fires once for the whole tween, not once per loop.
    Tweens::Update(0.5f, 0.5f);
    EXPECT_EQ(c, Color::white());
    EXPECT_EQ(completes, 1);
}

TEST_F(TweensTest, TweensRunInTheFrameLoop) {
    float value = 0;
    Tweens::Virtual(0, 1, 1, [&](float v) { value = v; }).SetEase(Ease::Linear);
    app.Frames(30);  // 30 frames of 1/60 s
    EXPECT_NEAR(value, 0.5f, 1e-4);
}

}  // namespace tweens_test
