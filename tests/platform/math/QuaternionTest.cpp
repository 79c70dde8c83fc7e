/*
 * Fixes the rotation conventions and edge cases of the quaternion type. Most tests rotate known
 * axis vectors and compare the result, or compare rotations through SameRotation, which treats q
 * and -q alike. Turns follow the left-handed axes, with +x right, +y up and +z forward. The
 * awkward inputs are zero vectors, opposite directions, gimbal lock and angles past a half turn,
 * where the usual formulas divide by zero or lose their unique answer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathExpect.h"
#include "platform/math/Quaternion.h"

namespace hitch::platform {
namespace {

// Sine and cosine of 45 degrees, the components of a unit vector halfway between two axes.
const float kH = std::sqrt(0.5f);

TEST(QuaternionTest, PositiveTurnAboutUpTakesForwardToRight) {
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right()));
    // A positive turn about right tips forward downwards, so positive pitch looks down; the Euler
    // tests rely on the same sign.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::right()) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::forward()) * Vector3::right(), Vector3::up()));
    // The axis need not be unit length; without normalization, length 5 would scale the result.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, {0, 5, 0}) * Vector3::forward(), Vector3::right()));
    // A zero axis has no direction to turn about, so the angle is ignored.
    EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    // One angle alone cannot reveal the order, so several rows combine two. For (0, 90, 90)
    // applied to up, the roll takes up to left and the yaw then takes left to forward; yaw first
    // would have left up in place and ended at left.
    struct Case {
        Vector3 euler, in, out;
    };
    // Worked by hand: roll about z first, then pitch about x, then yaw about y.
    const Case cases[] = {
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{90, 90, 0}, Vector3::right(), Vector3::back()},
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
        {{0, 45, 0}, Vector3::forward(), {kH, 0, kH}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out))
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

TEST(QuaternionTest, EulerAnglesInvertEuler) {
    // Each pitch lies within 90 degrees of level, with 300 standing for -60 and 285 for -75.
    // Outside that range another set of angles describes the same rotation, and the round trip
    // could not return the input.
    const Vector3 cases[] = {{0, 0, 0},   {10, 20, 30},  {300, 200, 100}, {45, 0, 0},
                             {0, 270, 0}, {80, 330, 15}, {0, 0, 359.5f},  {285, 95, 185}};
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        EXPECT_TRUE(Near(back, e, 2e-3f)) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            // Results are reported from 0 up to but excluding 360, so a pitch of -60 has to come
            // back as 300.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

TEST(QuaternionTest, EulerAnglesAtGimbalLockKeepTheRotation) {
    // Pitch straight down or up: yaw and roll share an axis, the roll folds into yaw.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 30, 0).eulerAngles(), {90, 30, 0}, 2e-3f));
    // At pitch 90 only yaw minus roll matters, so 30 - 20 = 10 goes to yaw and roll becomes 0.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 30, 20).eulerAngles(), {90, 10, 0}, 2e-3f));
    // At pitch 270 the shared axis points the other way and the two add: 30 + 20 = 50.
    EXPECT_TRUE(Near(Quaternion::Euler(270, 30, 20).eulerAngles(), {270, 50, 0}, 2e-3f));
    for (Vector3 e : {Vector3(90, 123, 45), Vector3(-90, 10, 200)}) {
        Quaternion q = Quaternion::Euler(e);
        // The angles themselves may differ from the input here, so the rebuilt rotation is
        // compared, with a wider tolerance than the default.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.05f));
    }
}

TEST(QuaternionTest, LookRotation) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity());
    // A zero vector gives no direction to face and falls back to identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::AngleAxis(90, Vector3::up())));
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::AngleAxis(180, Vector3::up())));
    // Up sets the roll.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
                             Quaternion::AngleAxis(-90, Vector3::forward())));

    struct Case {
        Vector3 forward, up;
    };
    // The rows cover forwards that are not unit length, ups that are not perpendicular to forward,
    // and finally ups that lie along the forward axis.
    const Case cases[] = {{{1, 1, 0}, Vector3::up()},       {{0.2f, -0.9f, 0.3f}, Vector3::up()},
                          {{-3, 0.5f, -2}, {0, 1, 0.4f}},   {{0, 0, 2}, {1, 1, 0}},
                          {Vector3::down(), Vector3::up()}, {Vector3::up(), Vector3::up()}};
    for (const Case& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        Vector3 f = c.forward.normalized();
        EXPECT_TRUE(Near(q * Vector3::forward(), f))
            << c.forward.x << "," << c.forward.y << "," << c.forward.z;
        // Up is only a hint: the achievable up is the part of it perpendicular to forward.
        Vector3 wantUp = Vector3::ProjectOnPlane(c.up, f).normalized();
        // When up is parallel to forward the projection vanishes and normalizes to zero, so no
        // particular roll is demanded.
        if (wantUp != Vector3::zero()) {
            EXPECT_TRUE(Near(q * Vector3::up(), wantUp));
        }
        EXPECT_NEAR(Vector3::Dot(q * Vector3::up(), f), 0.0f, 1e-5f);  // still orthonormal
    }
}

TEST(QuaternionTest, FromToRotation) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite pairs have a zero cross product and therefore no natural axis. Any perpendicular
    // axis is valid, so the checks look at the end direction and the angle, never at the axis.
    const Case cases[] = {{Vector3::forward(), Vector3::right()},
                          {Vector3::up(), Vector3::down()},
                          {Vector3::right(), Vector3::left()},
                          {Vector3::forward(), Vector3::back()},
                          {{1, 2, 3}, {-2, 0.5f, 1}},
                          {{0, 0, 5}, {0, 0, 1}}};
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // Lengths are removed first because a rotation cannot change them: the last row goes from
        // length 5 to length 1 and should need no turn.
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()));
        // The shortest turn: its angle is the angle between the vectors.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(QuaternionTest, SlerpTakesTheShortWay) {
    Quaternion a = Quaternion::identity();
    // 270 degrees one way is 90 the other: halfway is -45.
    Quaternion half = Quaternion::Slerp(a, Quaternion::AngleAxis(270, Vector3::up()), 0.5f);
    // Turning forward by -45 degrees about up leans it towards left, hence the negative x.
    EXPECT_TRUE(Near(half * Vector3::forward(), {-kH, 0, kH}));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Quaternion::AngleAxis(90, Vector3::up()), 0.5f),
                             Quaternion::AngleAxis(45, Vector3::up())));
    // Slerp clamps t to 1 and stops at the end rotation, while the unclamped form below carries on
    // to 40 * 1.5 = 60 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Quaternion::AngleAxis(90, Vector3::up()), 2.0f),
                             Quaternion::AngleAxis(90, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, Quaternion::AngleAxis(40, Vector3::up()), 1.5f),
                             Quaternion::AngleAxis(60, Vector3::up())));
    // The end point may come back with its sign flipped by the short-way choice; 270 and -90
    // degrees are the same rotation, so either sign passes.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, Quaternion::AngleAxis(270, Vector3::up()), 1.0f),
                             Quaternion::AngleAxis(-90, Vector3::up())));
}

TEST(QuaternionTest, AngleInverseAndRotateTowards) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity(), 1e-3f));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(30, {1, 1, 0})), 30, 1e-3f);
    // Half of 0.01 degrees has a cosine about 4e-9 below 1, which rounds to 1 in float. An angle
    // taken only from the arc cosine of a float dot product would read 0 and fail.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(0.01f, Vector3::up())), 0.01f,
                1e-4f);
    // The angle is that of the shorter turn, 360 - 270 = 90.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(270, Vector3::up())), 90,
                1e-3f);
    EXPECT_TRUE(SameRotation(
        Quaternion::RotateTowards(Quaternion::identity(), Quaternion::AngleAxis(90, Vector3::up()), 30),
        Quaternion::AngleAxis(30, Vector3::up())));
    // Only 5 degrees remain and 30 are allowed, so the turn must end on the target and not pass
    // it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(q, q * Quaternion::AngleAxis(5, Vector3::right()), 30),
                             q * Quaternion::AngleAxis(5, Vector3::right())));

    float angle;
    Vector3 axis;
    Quaternion::AngleAxis(70, {0, 0, 2}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70, 1e-3f);
    // The axis was given with length 2 but comes back as a unit vector.
    EXPECT_TRUE(Near(axis, Vector3::forward()));
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // No turn means no defined axis, yet callers still receive a unit vector, so its length is
    // checked and its direction left open.
    EXPECT_NEAR(axis.magnitude(), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace hitch::platform
