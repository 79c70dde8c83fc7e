/*
 * Tests planar and four-component vectors: signed angles, normalization, clamped movement and
 * interpolation. Inputs sit at the points where behaviour switches, such as near-zero lengths,
 * steps longer than the remaining distance, and t outside 0 to 1.
 */
#include <gtest/gtest.h>

#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"

namespace hitch::platform {
namespace {

TEST(Vector2Test, SignedAngleIsCounterClockwise) {
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90);
    // The direction lies 225 degrees counter-clockwise from right; the shorter way round is 225 -
    // 360 = -135.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), {-1, -1}), -135);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right(), Vector2::left()), 180);
    EXPECT_EQ(Vector2::Angle(Vector2::zero(), Vector2::up()), 0.0f);
    // The second vector is three times the first, so the angle must be exactly 0 even if rounding
    // pushes the cosine past 1.
    EXPECT_EQ(Vector2::Angle({0.3f, 0.7f}, {0.9f, 2.1f}), 0.0f);
}

TEST(Vector2Test, NormalizeMoveAndClamp) {
    EXPECT_EQ(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
    // A length of about 1.4e-6 is treated as zero instead of being scaled up to a unit vector.
    EXPECT_EQ(Vector2(1e-6f, 1e-6f).normalized(), Vector2::zero());
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 10}, 4), Vector2(0, 4));
    // The step of 4 exceeds the distance of 1, so it lands on the target.
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 1}, 4), Vector2(0, 1));
    EXPECT_EQ(Vector2::ClampMagnitude({6, 8}, 5), Vector2(3, 4));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, -1), Vector2(0, 0));
    EXPECT_EQ(Vector2::LerpUnclamped({0, 0}, {2, 4}, 0.5f), Vector2(1, 2));
}

TEST(Vector4Test, NormalizeAndLerp) {
    EXPECT_EQ(Vector4(0, 0, 3, 4).normalized(), Vector4(0, 0, 0.6f, 0.8f));
    EXPECT_EQ(Vector4(1e-6f, 0, 0, 0).normalized(), Vector4::zero());
    EXPECT_EQ(Vector4::Lerp(Vector4::zero(), Vector4::one(), 2), Vector4::one());
}

}  // namespace
}  // namespace hitch::platform
