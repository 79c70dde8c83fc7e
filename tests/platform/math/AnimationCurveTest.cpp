/*
 * Checks curve evaluation and key editing on small hand-computed curves. Each curve is built from
 * a factory or a key list in time, value, in tangent, out tangent order, then sampled with
 * Evaluate and compared with the cubic Hermite result. Later cases edit curves through AddKey and
 * confirm that the key order Evaluate depends on still holds.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/math/AnimationCurve.h"

namespace hitch::platform {
namespace {

TEST(AnimationCurveTest, EmptyAndSingleKey) {
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    // With one key there is no segment to interpolate, so the tangents of 5 must not tilt the
    // result: 7 comes back before, at and after time 2.
    AnimationCurve one({Keyframe{2, 7, 5, 5}});
    for (float t : {-10.0f, 2.0f, 3.0f, 100.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f);
}

TEST(AnimationCurveTest, LinearIsExactAndEndsAreClamped) {
    AnimationCurve unit = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_EQ(unit.Evaluate(0.25f), 0.25f);
    EXPECT_EQ(unit.Evaluate(0.5f), 0.5f);

    AnimationCurve down = AnimationCurve::Linear(2, 10, 4, 0);
    struct Case {
        float t, v;
    };
    // The slope is (0 - 10) / (4 - 2) = -5, so 2.5 gives 10 - 0.5 * 5 = 7.5. Times 1 and 9 lie
    // outside the keys and take the nearest end value.
    for (Case c :
         {Case{1, 10}, Case{2, 10}, Case{2.5f, 7.5f}, Case{3, 5}, Case{3.5f, 2.5f}, Case{4, 0}, Case{9, 0}}) {
        EXPECT_NEAR(down.Evaluate(c.t), c.v, 1e-5f) << c.t;
    }
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 5).Evaluate(0.3f), 5.0f);
}

TEST(AnimationCurveTest, EaseInOutHasFlatEnds) {
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3t^2 - 2t^3
    EXPECT_NEAR(ease.Evaluate(0.75f), 0.84375f, 1e-6f);
    EXPECT_EQ(ease.keys()[0].outTangent, 0.0f);
    EXPECT_EQ(ease.keys()[1].inTangent, 0.0f);
}

TEST(AnimationCurveTest, TangentsAreScaledBySegmentDuration) {
    // Slope 1 leaving a key at value 0 over a 2 second segment back to value 0 with a flat arrival.
    AnimationCurve c({Keyframe{0, 0, 0, 1}, Keyframe{2, 0, 0, 0}});
    EXPECT_NEAR(c.Evaluate(1.0f), 0.25f, 1e-6f);     // h10(0.5) * 2
    EXPECT_NEAR(c.Evaluate(0.5f), 0.28125f, 1e-6f);  // h10(0.25) * 2
    EXPECT_NEAR(c.Evaluate(0.001f), 0.001f, 1e-5f);  // leaves at the out tangent's slope

    // Several keys: the right segment is picked.
    AnimationCurve steps({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}, Keyframe{3, -1, 0, 0}});
    // Time 1 is shared by both segments, and either side has to yield the key's own value.
    EXPECT_NEAR(steps.Evaluate(1), 1.0f, 1e-6f);
    EXPECT_NEAR(steps.Evaluate(2), 0.0f, 1e-6f);
    // The local position is (1.5 - 1) / (3 - 1) = 0.25, where smoothstep is 0.15625.
    EXPECT_NEAR(steps.Evaluate(1.5f), 0.6875f, 1e-6f);  // 1 - 2 * smoothstep(0.25)
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheValue) {
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent fed into the Hermite sum would give infinity or NaN, so the segment has
    // to be treated as a step that jumps only at the next key.
    AnimationCurve step({Keyframe{0, 1, 0, inf}, Keyframe{1, 3, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.9f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 3.0f);
}

TEST(AnimationCurveTest, KeysStaySortedAndUnique) {
    AnimationCurve c({Keyframe{2, 20, 0, 0}, Keyframe{0, 0, 0, 0}, Keyframe{2, 99, 0, 0}});
    ASSERT_EQ(c.length(), 2);
    EXPECT_EQ(c.keys()[0].time, 0.0f);
    EXPECT_EQ(c.keys()[1].value, 20.0f);  // the first key given for a time wins

    // AddKey returns the index where the key lands at that moment; later inserts in front shift
    // it.
    EXPECT_EQ(c.AddKey(Keyframe{1, 10, 0, 0}), 1);
    EXPECT_EQ(c.AddKey(Keyframe{-1, 5, 0, 0}), 0);
    EXPECT_EQ(c.AddKey(Keyframe{5, 5, 0, 0}), 4);
    // A refused key returns -1 and leaves the stored one alone, so Evaluate(1) below still gives
    // 10 and not 11.
    EXPECT_EQ(c.AddKey(Keyframe{1, 11, 0, 0}), -1);
    EXPECT_EQ(c.AddKey(2, 0), -1);
    // NaN compares false with every time, so it has no place in a sorted list.
    EXPECT_EQ(c.AddKey(std::numeric_limits<float>::quiet_NaN(), 0), -1);
    ASSERT_EQ(c.length(), 5);
    for (int i = 1; i < c.length(); ++i) EXPECT_LT(c.keys()[i - 1].time, c.keys()[i].time);
    EXPECT_EQ(c.Evaluate(1), 10.0f);

    // A key added inside a straight line gets the line's slope and keeps it straight.
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 2);
    EXPECT_EQ(line.AddKey(1, 1), 1);
    EXPECT_NEAR(line.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(line.Evaluate(1.5f), 1.5f, 1e-6f);
}

}  // namespace
}  // namespace hitch::platform
