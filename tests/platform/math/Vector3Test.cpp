/*
 * Examines three-dimensional vector operations under left-handed axes, where right cross up gives
 * forward. Signed angles are cross-checked against Quaternion::AngleAxis so that the two types
 * share one sense of rotation. The remaining tests cover projection, limiting and interpolation,
 * and a simulated damped approach that feeds position and velocity from one step into the next.
 */
#include <gtest/gtest.h>

#include "MathExpect.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hitch::platform {
namespace {

// The three products are cyclic steps through the same rule; swapping the operands of any of them
// would negate its result.
TEST(Vector3Test, CrossFollowsTheLeftHandedAxes) {
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up()));
}

TEST(Vector3Test, NormalizedGivesZeroForTinyVectors) {
    EXPECT_TRUE(Near(Vector3(3, 4, 0).normalized(), {0.6f, 0.8f, 0}));
    // A length of 1e-6 falls under the cut-off for zero, which keeps noise from turning into a
    // full-length direction.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
}

TEST(Vector3Test, AngleIsClampedAndUnsigned) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::right()), 90);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::back()), 180);
    Vector3 v(0.3f, 0.7f, 0.1f);
    EXPECT_EQ(Vector3::Angle(v, v * 3.0f), 0.0f);  // dot may round above 1
    // A zero vector has no direction, and 0 is returned in place of the NaN that dividing by its
    // length would give.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), v), 0.0f);
}

TEST(Vector3Test, SignedAngleSignFollowsRotationAboutAxis) {
    struct Case {
        Vector3 from, to, axis;
        float angle;
    };
    // Reversing the axis reverses the sign, as the first and fifth rows show with the same pair of
    // vectors.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), Vector3::up(), 90},
        {Vector3::forward(), Vector3::left(), Vector3::up(), -90},
        {Vector3::right(), Vector3::forward(), Vector3::up(), -90},
        {Vector3::forward(), Vector3::up(), Vector3::right(), -90},
        {Vector3::forward(), Vector3::right(), Vector3::down(), -90},
        {Vector3::up(), Vector3::right(), Vector3::forward(), -90},
    };
    for (const Case& c : cases) {
        float a = Vector3::SignedAngle(c.from, c.to, c.axis);
        EXPECT_FLOAT_EQ(a, c.angle);
        // The same angle about the axis turns from onto to.
        EXPECT_TRUE(Near(Quaternion::AngleAxis(a, c.axis) * c.from, c.to));
    }
}

TEST(Vector3Test, ProjectReflectAndClamp) {
    EXPECT_TRUE(Near(Vector3::Project({1, 2, 3}, {0, 2, 0}), {0, 2, 0}));
    // The squared length of this axis is 1e-14, so dividing by it would magnify rounding error;
    // the projection is zero instead.
    EXPECT_EQ(Vector3::Project({1, 2, 3}, {1e-7f, 0, 0}), Vector3::zero());
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::up()), {1, 0, 3}));
    // Only the part along the normal is reversed: y turns from -1 to 1 while x is kept.
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 0, 10}, 2), {0, 0, 2}));
    // A vector already shorter than the limit is left as it is, not stretched to length 2.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 1, 0}, 2), {0, 1, 0}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0}));
    EXPECT_TRUE(Near(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0}));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 1.5f), {15, 0, 0}));
}

TEST(Vector3Test, SlerpTurnsDirectionsAndLerpsLength) {
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3::forward(), 0.5f), {h, 0, h}));
    // Length and direction are blended separately: halfway between 2 and 4 is 3, at 45 degrees. A
    // plain lerp would give (1, 0, 2), with length about 2.24.
    Vector3 mid = Vector3::Slerp(Vector3::right() * 2.0f, Vector3::forward() * 4.0f, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 3.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::right()), 45.0f, 1e-3f);
    // Opposite directions do not define a plane to turn in, so any perpendicular halfway vector is
    // accepted. A straight lerp would collapse to zero length here.
    Vector3 opposite = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);
    EXPECT_NEAR(opposite.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(opposite, Vector3::right()), 0.0f, 1e-5f);
}

TEST(Vector3Test, SmoothDampReachesTargetWithoutOvershoot) {
    Vector3 current(0, 0, 0), velocity;
    const Vector3 target(3, 0, 4);
    float previous = Vector3::Distance(current, target);
    for (int i = 0; i < 300; ++i) {
        current = Vector3::SmoothDamp(current, target, velocity, 0.25f, Mathf::Infinity, 0.02f);
        float d = Vector3::Distance(current, target);
        // The distance may never grow, apart from a small allowance for float rounding.
        ASSERT_LE(d, previous + 1e-6f);
        // Target is also the direction of travel from the origin, so a positive dot product would
        // mean the point had gone beyond it.
        ASSERT_LE(Vector3::Dot(current - target, target), 1e-5f);  // never past it
        previous = d;
    }
    // The loop simulates 300 * 0.02 = 6 seconds, 24 times the smoothing time, which is ample for
    // settling.
    EXPECT_TRUE(Near(current, target, 1e-3f));
}

}  // namespace
}  // namespace hitch::platform
