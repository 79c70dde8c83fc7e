/*
 * Checks the geometry that turns one steering angle and a radius into an angle for each front
 * wheel. Angles first finds the centre of the turning circle from the axle's middle, then asks for
 * each wheel's angle towards that centre.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "vehicle/CarSteerWheelAngleCalculator.h"

namespace hitch {
namespace {

using platform::Vector3;
using Calc = CarSteerWheelAngleCalculator;

// Front axle 1.9 m wide at z = 0.
const Vector3 kLeft{-0.95f, 0, 0}, kRight{0.95f, 0, 0}, kMid{0, 0, 0};
// Wheels turn about kUp; kAxis is the direction of the unsteered axle.
const Vector3 kUp = Vector3::up(), kAxis = Vector3::right();

void Angles(float theta, float radius, float& left, float& right) {
    const Vector3 c = Calc::SteerCircleCenter(kMid, theta, radius, kUp, kAxis);
    left = Calc::CalculateWheelSteerAngle(kLeft, c, kUp, kAxis);
    right = Calc::CalculateWheelSteerAngle(kRight, c, kUp, kAxis);
}

TEST(CarSteerWheelAngleCalculatorTest, StraightAheadGivesZeroAngles) {
    float l, r;
    Angles(0, 10, l, r);
    EXPECT_NEAR(l, 0, 1e-4f);
    EXPECT_NEAR(r, 0, 1e-4f);
}

TEST(CarSteerWheelAngleCalculatorTest, RightTurnIsPositiveAndTheInnerWheelTurnsFurther) {
    float l, r;
    // The centre lies near (5.2, 0, -3), so the right wheel turns atan(3 / 4.25), about 35
    // degrees, and the left atan(3 / 6.15), about 26.
    Angles(30, 6, l, r);
    EXPECT_GT(l, 0);
    EXPECT_GT(r, 0);
    EXPECT_GT(r, l);  // the right wheel is nearer the centre
    // Each axle points at the centre: wheel + t·right-of-wheel hits it.
    const Vector3 c = Calc::SteerCircleCenter(kMid, 30, 6, kUp, kAxis);
    EXPECT_NEAR(c.x, 6 * std::cos(30 * platform::Mathf::Deg2Rad), 1e-4f);
    EXPECT_NEAR(c.z, -6 * std::sin(30 * platform::Mathf::Deg2Rad), 1e-4f);  // behind the front axle
    const Vector3 toCentre = (c - kRight).normalized();
    const Vector3 axle = platform::Quaternion::AngleAxis(r, kUp) * kAxis;
    // Both vectors have unit length, so a dot product of 1 means the same direction.
    EXPECT_NEAR(Vector3::Dot(toCentre, axle), 1.0f, 1e-4f);
}

TEST(CarSteerWheelAngleCalculatorTest, FullLeftLockMirrorsFullRightLock) {
    for (float theta : {60.0f, 37.0f, 5.0f}) {
        float l1, r1, l2, r2;
        Angles(theta, 6, l1, r1);
        Angles(-theta, 6, l2, r2);
        // Mirroring swaps the inner and outer wheel, so left is compared with the negated right.
        EXPECT_NEAR(l2, -r1, 1e-3f) << theta;
        EXPECT_NEAR(r2, -l1, 1e-3f) << theta;
    }
}

}  // namespace
}  // namespace hitch
